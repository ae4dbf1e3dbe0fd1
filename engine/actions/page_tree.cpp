#include "engine/actions/page_tree.h"

#include <algorithm>

#include "engine/first_failure.h"
#include "engine/forms/model.h"
#include "engine/questions/control_value.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_store.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/contains.h"

namespace engine {
namespace {

using Places = std::vector<ValuePlace>;

// For each variable, the places of the questions on the page and on those that it leads to.
Result<std::vector<Places>> CollectPlaces(size_t first_page) {
  const PageRecord* first = GetPageRecord(first_page);
  if (!first) return Status::InvalidParameter;
  if (!first->hii_handle) return Status::NotFound;

  std::vector<Places> places(Forms().variables.size());
  std::vector<const PageRecord*> pages{first};
  for (size_t next = 0; next < pages.size(); ++next) {
    for (const ControlRecord& control : pages[next]->controls) {
      if (control.type == ControlType::Link || control.type == ControlType::PageLink) {
        const PageRecord* page = GetPageRecord(control.destination);
        if (page && page->hii_handle && !Contains(pages, page)) pages.push_back(page);
      } else if (const ValuePlace place = GetValuePlace(control);
                 place.size != 0 && place.variable < places.size()) {
        places[place.variable].push_back(place);
      }
    }
  }
  return places;
}

Status Submit(VariableIndex index, const Places& places) {
  if (IsConvertedVariable(index)) return SaveVariable(index);
  const ByteVector cached = CopyCachedVariable(index);
  if (cached.empty()) return Status::Success;
  ByteVector value = ReadCachedVariable(index);
  if (value.empty()) value = cached;
  for (const ValuePlace& place : places) {
    value.resize(std::max(value.size(), place.offset + place.size));
    TRY(WriteBytesAt(value, place.offset, ReadCachedValue(place)));
  }
  return WriteStoredVariable(index, value);
}

Status Discard(VariableIndex index, const Places& places) {
  if (IsConvertedVariable(index)) {
    RefreshCachedVariable(index);
    return Status::Success;
  }
  const ByteVector stored = ReadCachedVariable(index);
  for (const ValuePlace& place : places) {
    if (const auto bytes = Slice(stored, place.offset, place.size))
      TRY(WriteVariableRange(VariableCache(), index, place.offset, *bytes));
  }
  return Status::Success;
}

Status ForEachVariable(size_t page_index, Status (*action)(VariableIndex, const Places&)) {
  const std::vector<Places> places = TRY(CollectPlaces(page_index));
  FirstFailure result;
  for (VariableIndex index = 0; index < places.size(); ++index)
    if (!places[index].empty()) result.Note(action(index, places[index]));
  return result.status();
}

}  // namespace

Status SavePageTree(size_t page_index) { return ForEachVariable(page_index, Submit); }

Status DiscardPageTree(size_t page_index) { return ForEachVariable(page_index, Discard); }

}  // namespace engine
