/*
 * Looks over what the pack put in the resource cache and throws rt::LoadError naming the first
 * file that fails. `checkListed` walks the ids that five screens' load lists (loading, splash,
 * menu, desk, print) name under textures, fonts, json and text, and looks each one up in the
 * cache. `checkDocuments` then runs each record document's own importer, compares the count with
 * its minimum, and requires the menu's tuning record. Every text, polygon and record document
 * passes `textFault` first. Both halves only read the cache, so they must run after the pack's
 * resources are made; before that, every file reads as "not in the asset pack".
 */
#include "game/assets/LoadCheck.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Vesk.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextResource.h"
#include "engine/resources/TexturePackerJSON.h"
#include "engine/utils/unifill/InternalEncoding.h"
#include "game/model/ArticleCSVImporter.h"
#include "game/model/ArticleManager.h"
#include "game/model/CSVDocument.h"
#include "game/model/DialogCSVImporter.h"
#include "game/model/DialogManager.h"
#include "game/model/JournalistCSVImporter.h"
#include "game/model/JournalistManager.h"
#include "game/model/LetterCSVImporter.h"
#include "game/model/LetterManager.h"
#include "game/model/ParcelManager.h"
#include "game/model/PolygonImporter.h"
#include "game/model/SoundCSVImporter.h"
#include "game/screens/MenuState.h"
#include "game/utility/Sounds.h"
#include "renderer/geometry/Geometry.h"
#include "runtime/Json.h"
#include "runtime/LoadError.h"

namespace {

// The size guard keeps `text.size() - end.size()` from wrapping around; "a.txt" against ".txt"
// compares from position 1.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A document the game turns into records, and how many it needs to play a game at all.
struct Records {
  // The pack id, also the file named in every error for this document.
  const char* id;
  const char* what;
  // Below this count `checkRecords` throws, and `why` follows the count in its message.
  std::size_t needs;
  const char* why;
  // Runs the game's own importer at check time, not when the table is built, and returns how many
  // records it made.
  std::function<std::size_t()> read;
  // What the game itself says when it runs out, kept under the line that names the file.
  const char* gameSays;
};

// Built once, on the first call; later calls return the same table.
const std::vector<Records>& recordDocuments() {
  static const std::vector<Records> documents = {
      {ArticleManager::DOCUMENT, "articles", 4, "a week's desk takes four",
       [] { return importers::ArticleCSVImporter::LoadFromCSV(ArticleManager::DOCUMENT).size(); },
       "ArticleManager:: Could not find No Type news"},
      {JournalistManager::DOCUMENT, "journalists", 4, "the desk has four staff folders",
       [] {
         return importers::JournalistCSVImporter::LoadFromCSV(JournalistManager::DOCUMENT).size();
       },
       nullptr},
      {LetterManager::DOCUMENT, "letters", 1, "the mail tray takes them",
       [] { return importers::LetterCSVImporter::LoadFromCSV(LetterManager::DOCUMENT).size(); },
       nullptr},
      {DialogManager::DOCUMENT, "dialogs", 1, "every coffee break plays one",
       [] { return importers::DialogCSVImporter::LoadFromCSV(DialogManager::DOCUMENT).size(); },
       "Could not find a dialog that matches current requirements. Possibly out of journalists."},
      {Sounds::DOCUMENT, "sound events", 1, "the screens play them by name",
       [] { return importers::SoundCSVImporter::LoadFromCSV(Sounds::DOCUMENT).size(); },
       nullptr},
  };
  return documents;
}

// Every id the screens' load lists name under `kind`.
std::vector<std::string> listed(const char* kind) {
  std::vector<std::string> ids;
  // Only these five lists are looked at, and an id listed on several of them is kept once, in
  // first-seen order.
  for (const std::string* list :
       {&ParcelManager::LOADING_LOAD_LIST, &ParcelManager::SPLASH_LOAD_LIST,
        &ParcelManager::MENU_LOAD_LIST, &ParcelManager::DESK_LOAD_LIST,
        &ParcelManager::PRINT_LOAD_LIST}) {
    // An empty list holds nothing to parse.
    if (list->empty()) continue;
    const rt::Value items = rt::json_parse(*list).as_record()->get(kind);
    // A list that names nothing under `kind` contributes nothing.
    if (!items.is_array()) continue;
    for (const rt::Value& item : *items.as_array()) {
      const std::string id = item.as_record()->get("id").as_string();
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  }
  return ids;
}

// Throws when the id is missing or carries no text; otherwise returns a copy of the text.
std::string textOf(const std::string& id) {
  auto text = ParcelManager::findText(id);
  if (!text || !text->asset || !text->asset->text) throw rt::LoadError(id, "is not in the asset pack");
  return *text->asset->text;
}

void checkText(const std::string& id) {
  if (auto fault = LoadCheck::textFault(textOf(id))) throw rt::LoadError(id, *fault);
}

// The text is checked first, so an empty or cut-short file is reported as that rather than through
// the importer's own error.
void checkRecords(const Records& document) {
  checkText(document.id);
  std::size_t count = 0;
  try {
    count = document.read();
  } catch (const std::exception& e) {
    // Any std::exception from the importer becomes "cannot be read", with its message as the
    // detail.
    throw rt::LoadError(document.id, "cannot be read", {e.what()});
  }
  // If three articles are read: "holds too few articles (3); a week's desk takes four", followed
  // by the game's own message.
  if (count >= document.needs) return;
  const std::string problem = std::string("holds too few ") + document.what + " (" +
                              std::to_string(count) + "); " + document.why;
  std::vector<std::string> details;
  if (document.gameSays) details.push_back(document.gameSays);
  throw rt::LoadError(document.id, problem, details);
}

void checkPolygon(const std::string& id) {
  checkText(id);
  // A throwaway geometry at scale (1, 1); only the number of points is kept.
  auto outline = std::make_shared<calvane::geometry::Geometry>();
  std::size_t corners = 0;
  try {
    corners = utility::PolygonImporter::loadToGeometry(*outline, id, calvane::Vector(1, 1)).size();
  } catch (const std::exception& e) {
    throw rt::LoadError(id, "is not an outline (a JSON list of points)", {e.what()});
  }
  // Two points or fewer enclose no area.
  if (corners < 3) throw rt::LoadError(id, "is not an outline: it has fewer than three points");
}

void checkJson(const std::string& id) {
  auto json = ParcelManager::findJson(id);
  if (!json || !json->asset) throw rt::LoadError(id, "is not in the asset pack");
  const std::string atlases = "assets/textures/packs/";
  // `rfind(prefix, 0) == 0` is a prefix test; only atlas descriptions are parsed, and every other
  // JSON only has to be present.
  if (id.rfind(atlases, 0) == 0) {
    vesk::importers::texturepacker::TexturePackerDataPtr frames;
    try {
      frames = vesk::importers::texturepacker::TexturePackerJSON::parse(json->asset->json);
    } catch (const std::exception& e) {
      throw rt::LoadError(id, "is not an atlas description", {e.what()});
    }
    // A null parse result counts as having no frames.
    if (!frames) throw rt::LoadError(id, "is not an atlas description: it has no \"frames\"");
  }
}

}  // namespace

std::optional<std::string> LoadCheck::textFault(const std::string& text) {
  std::string_view body = text;
  // Strips the UTF-8 byte-order mark, so a file holding only that mark and whitespace counts as
  // empty.
  if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.remove_prefix(3);
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return "is empty";
  // The offset counts from after any stripped mark.
  if (const std::size_t zero = body.find('\0'); zero != std::string_view::npos)
    return "is not text: it holds a zero byte (at byte " + std::to_string(zero) + ")";
  bool utf8 = false;
  try {
    utf8 = vesk::utils::unifill::InternalEncoding::isValidString(body);
  } catch (const std::exception&) {
    // A sequence that decodes to no code point (a surrogate, past U+10FFFF) is no text either.
  }
  if (!utf8) return std::string("is not text: it is not UTF-8");
  // A final line feed means the last row is whole. `text` and `body` share the same end.
  if (endsWith(text, "\n")) return std::nullopt;
  // Rows are read one at a time, so the last row is known only once the walk ends: every row
  // but the last counts towards the fewest cells a whole row has.
  std::size_t count = 0;
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  std::size_t previous = 0;
  bool previousBlank = true;
  for (const auto& row : importers::CSVDocument::rows(body)) {
    // A blank row (one cell of spaces, tabs or carriage returns) sets no lower bound.
    if (!previousBlank) fewest = std::min(fewest, previous);
    previous = row.size();
    previousBlank = row.size() == 1 && row[0].find_first_not_of(" \t\r") == std::string::npos;
    ++count;
  }
  // A single row has nothing to compare against.
  if (count < 2 || fewest == std::numeric_limits<std::size_t>::max()) return std::nullopt;
  const std::size_t last = previous;
  // Rows of 5, 5 and 2 cells with no final line feed give count 3, fewest 5 and last 2: "ends
  // part-way through row 3: it has 2 cells where every other row has 5 or more".
  if (last >= fewest) return std::nullopt;
  return "ends part-way through row " + std::to_string(count) + ": it has " +
         std::to_string(last) + " cell" + (last == 1 ? "" : "s") + " where every other row has " +
         std::to_string(fewest) + " or more (the file may be cut short)";
}

// Listed files come first, so a missing document is reported as missing before any importer reads
// it.
void LoadCheck::run() {
  checkListed();
  checkDocuments();
}

void LoadCheck::checkListed() {
  // Pictures and fonts are only looked up; with no resource cache, each one counts as missing.
  for (const auto& id : listed("textures"))
    if (!vesk::Vesk::resources || !vesk::Vesk::resources->texture(id))
      throw rt::LoadError(id, "is not in the asset pack");
  for (const auto& id : listed("fonts"))
    if (!vesk::Vesk::resources || !vesk::Vesk::resources->font(id))
      throw rt::LoadError(id, "is not in the asset pack");
  for (const auto& id : listed("json")) checkJson(id);
  const std::string polygons = "assets/polygons/";
  // Text under assets/polygons/ ending in .txt must be an outline; every other text only has to
  // pass `textFault`.
  for (const auto& id : listed("text")) {
    if (id.rfind(polygons, 0) == 0 && endsWith(id, ".txt"))
      checkPolygon(id);
    else
      checkText(id);
  }
}

void LoadCheck::checkDocuments() {
  for (const Records& document : recordDocuments()) checkRecords(document);
  // The menu reads its tuning values from this record on every visit; without it the
  // menu's "new game" has no screen to start on.
  const char* tuning = screenstates::MenuState::VARIABLES;
  const auto variables = ParcelManager::findJson(tuning);
  if (!variables || !variables->asset) throw rt::LoadError(tuning, "is not in the asset pack");
  const rt::Value& json = variables->asset->json;
  // The JSON must be a record whose "variables" member is itself a record.
  if (!json.is_record() || !json.as_record()->get("variables").is_record())
    throw rt::LoadError(tuning, "has no \"variables\" record");
}
