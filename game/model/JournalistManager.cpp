/*
 * Holds the one shared staff list. Instance creates the manager on first use and loads the
 * journalists document into it, the static calls forward to that instance, and classInfo exposes
 * both the instance methods and the statics by name. After Drop, the next static call loads the
 * document afresh.
 */
#include "game/model/JournalistManager.h"

#include "game/model/ByName.h"
#include "game/model/JournalistCSVImporter.h"

std::shared_ptr<JournalistManager> JournalistManager::m_instance;

std::shared_ptr<JournalistManager> JournalistManager::Instance() {
  if (!m_instance) {
    auto made = std::make_shared<JournalistManager>();
    // The document is loaded before m_instance is set, so if the load throws, no half-built
    // manager is kept and the next call tries again.
    made->reset(0);
    m_instance = made;
  }
  return m_instance;
}

std::shared_ptr<personality::Journalist> JournalistManager::Get(int index) {
  return Instance()->get(index);
}

void JournalistManager::Reset(int value) {
  Instance()->reset(value);
}

void JournalistManager::ResetJournalistArticles() {
  Instance()->resetJournalistArticles();
}

void JournalistManager::Drop() {
  m_instance.reset();
}

std::shared_ptr<JournalistManager::JournalistArray> JournalistManager::get_journalists() {
  return m_journalists;
}

// The argument is ignored. Each call reads the document again and swaps in a new array, so changes
// made to the earlier journalists, such as their article indices, are gone; anyone still holding
// the old array keeps it unchanged.
void JournalistManager::reset(int) {
  m_journalists = std::make_shared<JournalistArray>();
  *m_journalists = importers::JournalistCSVImporter::LoadFromCSV(DOCUMENT);
}

std::shared_ptr<personality::Journalist> JournalistManager::get(int index) {
  // Null for a manager that was never reset, and for an index outside the list, e.g. 4 when four
  // journalists were loaded.
  if (!m_journalists || index < 0 || index >= static_cast<int>(m_journalists->size()))
    return nullptr;
  return (*m_journalists)[index];
}

void JournalistManager::resetJournalistArticles() {
  if (!m_journalists) return;
  // Puts every journalist back to -1, the article index a new Journalist starts with.
  for (auto& j : *m_journalists) j->set_articleIndex(-1);
}

const rt::TypeInfo& JournalistManager::classInfo() {
  using M = JournalistManager;
  // Reads the first call argument as an int; get and Get use it as the index, and reset and Reset
  // pass it on, where it is ignored.
  auto index = [](const rt::Args& a) { return rt::Convert<int>::from(rt::arg(a, 0)); };
  static const rt::TypeInfo info =
      rt::TypeBuilder<M>("JournalistManager")
          .factory([](const rt::Args&) { return std::make_shared<M>(); })
          .property("journalists",
                    [](M& m) {
                      // A manager from the factory above has not been reset, so this reads as an
                      // empty value until reset is called on it.
                      return m.get_journalists() ? byname::objects(*m.get_journalists())
                                                 : rt::Value();
                    })
          .method("reset", [index](M& m, const rt::Args& a) { m.reset(index(a)); })
          .method("get", [index](M& m, const rt::Args& a) { return rt::Value(m.get(index(a))); })
          .method("resetJournalistArticles",
                  [](M& m, const rt::Args&) { m.resetJournalistArticles(); })
          .static_fn("Instance", [](const rt::Args&) { return rt::Value(Instance()); })
          .static_fn("Get", [index](const rt::Args& a) { return rt::Value(Get(index(a))); })
          .static_fn("Reset", [index](const rt::Args& a) { Reset(index(a)); })
          .static_fn("ResetJournalistArticles", [](const rt::Args&) { ResetJournalistArticles(); })
          .build();
  return info;
}
