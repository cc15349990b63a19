/*
 * Builds and drives an article miniature. The constructor keeps the record and its optional tag
 * sprite. onadded checks the entity, loads the font and bar texture, and subscribes to show, hide
 * and drag. init then lays out the first kept line as a small headline and fills the rest of the
 * sprite's height with fake-text bars. Show and hide switch every part together and play a paper
 * sound, while a drag hides them all and deactivates the sprite.
 */
#include "game/layout/LayoutPage.h"

#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/components/Listen.h"
#include "game/layout/LayoutSlide.h"
#include "game/layout/LayoutSupport.h"
#include "game/model/ArticleManager.h"
#include "game/model/ModelRandom.h"
#include "game/ui/ControlSupport.h"
#include "game/utility/DocumentUtils.h"
#include "game/utility/GameEvents.h"
#include "game/utility/ReportOnce.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components {

LayoutPage::LayoutPage(rt::RecordPtr data)
    : vesk::Component(rt::Record::make({{"name", NAME}})), m_data(std::move(data)) {
  // A missing record is reported under the component's name.
  if (!m_data) ui::controlError(NAME, "no record");
  // A null "tag" leaves m_tag empty; any other value is read as a sprite.
  m_tag = m_data->get("tag").is_null() ? nullptr : m_data->get("tag").object_as<vesk::Sprite>();
}

void LayoutPage::onadded() {
  layout::requireSprite(NAME, get_entity());
  m_font = layout::requireFont(NAME, "dunmarraarticle");
  m_barTexture = layout::requireTexture(NAME, layout::FAKE_TEXT_TEXTURE);
  listen(*this, GameEvents::SHOW, &LayoutPage::show);
  listen(*this, GameEvents::HIDE, &LayoutPage::hide);
  listen(*this, GameEvents::MOUSE_DRAG, &LayoutPage::onDrag);
}

void LayoutPage::init() {
  // Emptied first so that a repeated init starts a fresh list of bars.
  m_fakeTexts.clear();
  auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
  m_sprite = sprite;
  if (!sprite) return;
  // The headline and bars draw one depth step above the miniature.
  const double depth = sprite->depth + 1;
  m_headline = vesk::Entity::create<vesk::Text>(rt::Record::make({
      {"color", calvane::Color::create(0, 0, 0, 1)},
      {"text", "Hello"},
      {"align", 0},
      {"align_vertical", 3},
      {"point_size", SIZE_HEADLINE},
      {"depth", depth},
      {"font", m_font},
  }));
  // Parented to the sprite's transform, so the text follows the miniature as it moves.
  m_headline->transform->set_parent(sprite->transform);

  const int articleIndex = rt::Convert<int>::from(m_data->get("articleIndex"));
  auto article = ArticleManager::getActiveArticleDataByIndex(articleIndex);
  if (!article)
    utility::reportOnce("LayoutPage: there is no active article " + std::to_string(articleIndex));
  // Wrapping uses the sprite's width less 6, which matches the 3-pixel left inset shared by the
  // headline and the bars.
  const double w = sprite->size->x - 6;
  const double h = sprite->size->y;

  double used = 0;
  // A missing article gives no lines, so the loop is skipped and the bars fill the whole height
  // from used = 0.
  const size_t lines = article ? article->content.size() : 0;
  for (size_t i = 0; i < lines; ++i) {
    const auto& line = article->content[i];
    if (!line || line->scratched) continue;
    const std::string wrapped = utility::DocumentUtils::wrapTextToBounds(
        layout::cleanLine(line->text, i < 2), calvane::Rectangle(0, 0, w, h), SIZE_HEADLINE,
        m_font);
    const double height = layout::measureBlock(wrapped, *m_font, SIZE_HEADLINE).height;
    m_headline->set_text(wrapped);
    auto pos = m_headline->get_pos();
    // Set 3 in from the left and moved 4 down from its current y; used then marks the bottom of
    // the wrapped block.
    m_headline->set_pos(calvane::Vector::create(3, pos->y + 4));
    if (m_headline->size) m_headline->size->set_y(height);
    used = m_headline->get_pos()->y + height;
    break;
  }

  // Rows of bars in paragraphs of two to four; the last row never starts a paragraph.
  const int rows = static_cast<int>((h - used) / layout::FAKE_TEXT_STEP) - 1;
  // If the free height holds 10 steps, rows is 9. inParagraph counts the bars placed in the
  // current paragraph.
  int inParagraph = 0;
  for (int k = 0; k < rows; ++k) {
    // From the third row on, a paragraph of at least two bars ends when ModelRandom::index(2)
    // returns 1. The skipped row stays blank and forms the gap before the next paragraph.
    if (k >= 2 && inParagraph >= 2 && ModelRandom::index(2) == 1) {
      inParagraph = 0;
      continue;
    }
    // A paragraph that has reached four bars always ends with a blank row.
    if (inParagraph >= 4) {
      inParagraph = 0;
      continue;
    }
    const bool last = k == rows - 1;
    // A last row that would open a new paragraph stays empty, so the bottom never holds a lone
    // bar.
    if (last && inParagraph == 0) continue;
    ++inParagraph;
    // Inner rows are wide and the last row is short. For w 60, inner bars are 30 plus index(24)
    // and the last bar is 40 plus index(14).
    const double scale = last ? 40 + ModelRandom::index(static_cast<int>(w - 46))
                              : (w - 30) + ModelRandom::index(24);
    // Bar k sits one step below used plus k steps, so blank rows keep their gaps. Its name joins
    // the headline's text with k.
    m_fakeTexts.push_back(layout::makeFakeBar(
        m_headline->get_text() + "_fake_text_" + std::to_string(k), m_barTexture,
        m_data->get("fake_text"), 3, used + layout::FAKE_TEXT_STEP + layout::FAKE_TEXT_STEP * k,
        scale, depth, sprite->transform));
  }
}

void LayoutPage::onDrag(const rt::Value&) {
  // The sprite is held weakly; if it is gone, only the other parts are hidden.
  if (auto sprite = m_sprite.lock()) {
    sprite->set_visible(false);
    sprite->set_active(false);
  }
  // Bars and headline only lose visibility here; unlike the sprite, they stay active.
  if (m_tag) m_tag->set_visible(false);
  if (m_headline) m_headline->set_visible(false);
  for (auto& bar : m_fakeTexts) bar->set_visible(false);
}

void LayoutPage::setShown(bool shown) {
  // Before init has made the headline there is nothing to switch, and no sound plays.
  if (!m_headline) return;
  for (const std::shared_ptr<vesk::Visual>& part :
       std::vector<std::shared_ptr<vesk::Visual>>{m_sprite.lock(), m_headline}) {
    if (!part) continue;
    part->set_active(shown);
    part->set_visible(shown);
  }
  if (m_tag) m_tag->set_visible(shown);
  for (auto& bar : m_fakeTexts) {
    bar->set_active(shown);
    bar->set_visible(shown);
  }
  // The sound plays on every show and hide, even when the parts were already in that state.
  layout::playSound("paper-sound");
}

void LayoutPage::show(const rt::Value&) {
  setShown(true);
}

void LayoutPage::hide(const rt::Value&) {
  setShown(false);
}

const rt::TypeInfo& LayoutPage::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<LayoutPage>("components.LayoutPage", &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            // A non-record argument gives a null record, which the constructor reports.
            return std::make_shared<LayoutPage>(
                rt::arg(a, 0).is_record() ? rt::arg(a, 0).as_record() : nullptr);
          })
          .field("m_data", &LayoutPage::m_data)
          .build();
  return info;
}

const rt::TypeInfo& LayoutPage::type_info() const {
  return classInfo();
}

}  // namespace components
