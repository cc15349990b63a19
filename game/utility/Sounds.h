#pragma once
// Named interface sound events ("press_button", "turn_page", ...) played with the sound and
// volume the sound document gives each of them. The document is read once, when the first
// event is played or Instance is asked for; it must be loaded by then.
#include <map>
#include <memory>
#include <string>

#include "game/model/SoundEventData.h"

class Sounds {
 public:
  static constexpr const char* DOCUMENT = "assets/documents/sounds.csv";

  static constexpr const char* HOVER_BUTTON = "hover_button";
  static constexpr const char* PRESS_BUTTON = "press_button";
  static constexpr const char* TURN_PAGE = "turn_page";
  static constexpr const char* HOVER_OVER_LETTERS = "hover_over_letters";
  static constexpr const char* PICK_UP_NOTES = "pick_up_notes";
  static constexpr const char* PUT_DOWN_NOTES = "put_down_notes";
  static constexpr const char* PICK_UP_LETTER = "pick_up_letter";
  static constexpr const char* PUT_DOWN_LETTER = "put_down_letter";
  static constexpr const char* PICK_UP_ARTICLE_FROM_DESK = "pick_up_article_from_desk";
  static constexpr const char* PICK_UP_ARTICLE_FROM_ARTICLES_FOLDER =
      "pick_up_article_from_articles_folder";
  static constexpr const char* PUT_ARTICLE_IN_ARTICLE_FOLDER = "put_article_in_article_folder";
  static constexpr const char* PUT_ARTICLE_ON_DESK = "put_article_on_desk";
  static constexpr const char* PUT_ARTICLE_IN_EMPLOYEE_FOLDER = "put_article_in_employee_folder";
  static constexpr const char* PUT_ARTICLE_IN_DENIED_ARTICLES = "put_article_in_denied_articles";
  static constexpr const char* HOVER_OVER_EMPLOYEES_FOLDER = "hover_over_employees_folder";
  static constexpr const char* HOVER_SEND_TO_PRINT = "hover_send_to_print";
  static constexpr const char* PRESS_SEND_TO_PRINT = "press_send_to_print";
  static constexpr const char* ARTICLE_DRAWER_OPEN = "article_drawer_open";
  static constexpr const char* ARTICLE_DRAWER_CLOSE = "article_drawer_close";
  static constexpr const char* CLICK_SLIDER = "click_slider";
  static constexpr const char* SLIDE_SLIDER = "slide_slider";
  static constexpr const char* HOVER_DISTRICT = "hover_district";
  static constexpr const char* TWEEN_IN_LAST_WEEK = "tween_in_last_week";
  static constexpr const char* TWEEN_OUT_LAST_WEEK = "tween_out_last_week";
  static constexpr const char* HOVER_OVER_ARTICLES_FOLDER = "hover_over_articles_folder";
  static constexpr const char* HOVER_OVER_DIFFERENT_EMPLOYEES_FOLDER =
      "hover_over_different_employees_folder";
  static constexpr const char* SALES_ENTER = "sales_enter";
  static constexpr const char* SALES_LEAVE = "sales_leave";

  // Every event constant, in declaration order.
  static const char* const EVENTS[28];

  Sounds();

  // Raises the importer's error when the document is not loaded; the next call tries again.
  static Sounds& Instance();
  // Raises "Could not find sound event <event>" for an event the document does not map.
  static void Play(const std::string& event);
  // Drops the instance (tests).
  static void Drop();

  std::map<std::string, std::shared_ptr<SoundEventData>> m_sounds;

 private:
  static std::unique_ptr<Sounds> m_instance;
};
