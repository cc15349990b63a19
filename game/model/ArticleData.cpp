/*
 * Describes the two article record types to the runtime's reflection layer, so that records can be
 * created and their fields read and written by name. Each type_info builds its table once, on the
 * first call, inside a function-local static. The five requirement fields that both records
 * declare are added through a single shared helper.
 */
#include "game/model/ArticleData.h"

#include "game/model/ByName.h"

namespace {
// Adds the requirement fields that ArticleData and ArticleLineData both declare under the same
// names; it works for any C that has those members.
template <typename C>
rt::TypeBuilder<C>& requirementFields(rt::TypeBuilder<C>& b) {
  return b.field("id", &C::id)
      .field("idReq", &C::idReq)
      .field("rebelReq", &C::rebelReq)
      .field("loyalistReq", &C::loyalistReq)
      .field("weekReq", &C::weekReq);
}
}  // namespace

const rt::TypeInfo& ArticleLineData::type_info() const {
  static const rt::TypeInfo info = [] {
    rt::TypeBuilder<ArticleLineData> b("ArticleLineData");
    b.factory([](const rt::Args&) { return std::make_shared<ArticleLineData>(); })
        .field("type", &ArticleLineData::type)
        .field("text", &ArticleLineData::text)
        .field("rebel", &ArticleLineData::rebel)
        .field("loyalist", &ArticleLineData::loyalist)
        .field("crime", &ArticleLineData::crime)
        .field("celebrity", &ArticleLineData::celebrity)
        .field("industrial", &ArticleLineData::industrial)
        .field("social", &ArticleLineData::social)
        .field("north", &ArticleLineData::north)
        .field("south", &ArticleLineData::south)
        .field("west", &ArticleLineData::west)
        .field("east", &ArticleLineData::east)
        .field("sensation", &ArticleLineData::sensation)
        .field("scratched", &ArticleLineData::scratched);
    // political is added after the requirement fields, so it comes last in the line's table.
    requirementFields(b).field("political", &ArticleLineData::political);
    return b.build();
  }();
  return info;
}

const rt::TypeInfo& ArticleData::type_info() const {
  static const rt::TypeInfo info = [] {
    rt::TypeBuilder<ArticleData> b("ArticleData");
    b.factory([](const rt::Args&) { return std::make_shared<ArticleData>(); })
        .field("title", &ArticleData::title)
        .field("content", byname::objectsOf(&ArticleData::content),
               byname::storeObjects(&ArticleData::content))
        .field("rebelSum", &ArticleData::rebelSum)
        .field("loyalistSum", &ArticleData::loyalistSum)
        .field("crimeSum", &ArticleData::crimeSum)
        .field("celebritySum", &ArticleData::celebritySum)
        .field("industrialSum", &ArticleData::industrialSum)
        .field("socialSum", &ArticleData::socialSum)
        .field("northSum", &ArticleData::northSum)
        .field("southSum", &ArticleData::southSum)
        .field("westSum", &ArticleData::westSum)
        .field("eastSum", &ArticleData::eastSum)
        .field("sensationSum", &ArticleData::sensationSum)
        .field("politicalSum", &ArticleData::politicalSum);
    requirementFields(b);
    return b.build();
  }();
  return info;
}
