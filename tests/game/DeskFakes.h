/*
 * Fakes for the desk objects that the drop code looks up. Each one derives from the engine
 * component and from one interface in DropParties, and passes its real component name to the base
 * so that a search by that name finds it. They answer with fixed values (mat index 4, journalist
 * 2, layout page 2 with article 5 at entry 1) or with state that a test sets directly. The folder
 * and the layout append what they are told to a Log the test owns, which must outlive them.
 */
#pragma once
// Stand-ins for the desk objects the drop targets talk to, each carrying the component name
// the real one has, so a test can put a folder, a mat, a tray or a layout paper on a named
// entity without building the desk.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "game/components/DropParties.h"
#include "runtime/Value.h"

namespace desk_fakes {

using Log = std::vector<std::string>;

class FakeFolder : public vesk::Component, public components::ArticleFolder {
 public:
  explicit FakeFolder(Log* told)
      : vesk::Component(rt::Record::make({{"name", "ArticleDeskFolder"}})), told(told) {}
  Log* told;
  void returnArticle(const std::shared_ptr<vesk::Entity>& article) override {
    told->push_back("folder:" + article->name);
  }
  bool open = false;
  bool isOpen() override { return open; }
  void closeFolder() override {
    open = false;
    told->push_back("folder closed");
  }
};

class FakeDeskMat : public vesk::Component, public components::ArticleDeskMat {
 public:
  FakeDeskMat() : vesk::Component(rt::Record::make({{"name", "DeskMat"}})) {}
  int get_LastArticleIndex() override { return 4; }
};

class FakeTray : public vesk::Component, public components::LetterTrayQueue {
 public:
  FakeTray() : vesk::Component(rt::Record::make({{"name", "LetterTray"}})) {}
  std::vector<std::shared_ptr<vesk::Entity>> queue;
  bool isEmpty() override { return queue.empty(); }
  // Pops from the back, so the last paper queued comes out first; an empty queue gives null.
  std::shared_ptr<vesk::Entity> pop() override {
    if (queue.empty()) return nullptr;
    auto last = queue.back();
    queue.pop_back();
    return last;
  }
};

class FakeJournalistFolder : public vesk::Component, public components::JournalistArticleFolder {
 public:
  FakeJournalistFolder() : vesk::Component(rt::Record::make({{"name", "JournalistFolder"}})) {}
  bool hasArticle = true;
  int getJournalistID() override { return 2; }
  bool get_hasArticle() override { return hasArticle; }
  bool set_hasArticle(bool value) override { return hasArticle = value; }
};

class FakeLayout : public vesk::Component, public components::LayoutPages {
 public:
  explicit FakeLayout(Log* told)
      : vesk::Component(rt::Record::make({{"name", "LayoutPaper"}})), told(told) {}
  Log* told;
  int get_currentPage() override { return page; }
  int page = 2;
  // Only entry 1 holds an article; every other entry answers -1, which the drop code treats as
  // empty.
  int pageArticleIndex(int entry) override { return entry == 1 ? 5 : -1; }
  void clearCurrentPageData() override { told->push_back("clear page"); }
};

}  // namespace desk_fakes

