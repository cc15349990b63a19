#pragma once
// What the drop targets need of the desk and layout objects an object can be dragged out of
// or returned to. Those components implement these small interfaces, and the drop targets find
// them by component name on the named scene entities, so neither side includes the other.
#include <memory>

namespace vesk {
class Entity;
}

namespace components {

// The desk's letter tray ("LetterTray"), whose queue holds article entities.
class LetterTrayQueue {
 public:
  virtual ~LetterTrayQueue() = default;
  virtual bool isEmpty() = 0;
  // Takes the last paper out of the queue; null when it is empty.
  virtual std::shared_ptr<vesk::Entity> pop() = 0;
};

// The desk's folder of the week's articles ("ArticleDeskFolder" of "article_folder").
class ArticleFolder {
 public:
  virtual ~ArticleFolder() = default;
  // Takes an article entity back into the folder.
  virtual void returnArticle(const std::shared_ptr<vesk::Entity>& article) = 0;
  virtual bool isOpen() = 0;
  virtual void closeFolder() = 0;
};

// The desk mat ("DeskMat" of "deskmat").
class ArticleDeskMat {
 public:
  virtual ~ArticleDeskMat() = default;
  // The index of the article last put on the mat.
  virtual int get_LastArticleIndex() = 0;
};

// A journalist's folder ("JournalistFolder").
class JournalistArticleFolder {
 public:
  virtual ~JournalistArticleFolder() = default;
  virtual int getJournalistID() = 0;
  virtual bool get_hasArticle() = 0;
  virtual bool set_hasArticle(bool value) = 0;
};

// The picked-up layout paper ("LayoutPaper" of "layout_paper_picked_up").
class LayoutPages {
 public:
  virtual ~LayoutPages() = default;
  // 1-based.
  virtual int get_currentPage() = 0;
  // The article index held by entry `entry` (0-based) of the paper's pages; -1 when it holds
  // none or there is no such entry.
  virtual int pageArticleIndex(int entry) = 0;
  virtual void clearCurrentPageData() = 0;
};

}  // namespace components
