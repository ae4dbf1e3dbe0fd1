// The values being edited: one entry for each variable of the forms model. Front ends read and
// write here; the stores are written when the user saves.
#pragma once

#include <cstddef>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/variables/variable_index.h"
#include "platform/base.h"

namespace engine {

// One value for each entry of the variable list. An empty entry holds no value, and an empty
// array has not been built.
using VariableArray = std::vector<ByteVector>;

VariableArray& VariableCache();
VariableArray& StandardDefaults();
VariableArray& ManufacturingDefaults();

// The two sets of defaults that the forms declare, each in an array of its own.
enum class DefaultSet : uint8_t { Standard, Manufacturing };
VariableArray& DefaultValues(DefaultSet set);

// Reads every store into a new cache. A variable that its store lacks starts from `defaults`.
Status BuildVariableCache(const VariableArray* defaults = nullptr);
// Wipes and drops the cache and both default arrays.
void ReleaseVariableCache();
// Gives the arrays that exist an empty entry for each variable added to the list.
void GrowVariableArrays();

// The values as read from the stores. Once setup runs, the last reading is reused.
VariableArray CopyVariableSnapshot();
void FreeVariableSnapshot();

// Replaces the entry by what its store holds, if the store holds anything.
void RefreshCachedVariable(VariableIndex index);
// The cached value; empty when there is none.
ByteVector CopyCachedVariable(VariableIndex index);
// The cached value, else the stored one.
ByteVector ReadVariableCacheFirst(VariableIndex index);
// Writes a whole variable to its store, then refreshes its entry.
Status WriteVariable(VariableIndex index, Bytes data);
// Stores a value that the system keeps for setup to show, such as a count or a state, and has the
// cache follow when the forms model has the variable, so that the pages see it at once.
Status PublishVariable(StringView name, const Guid& guid, uint32_t attributes, Bytes data);
// Writes the cached value to its store, turning a boot order back into its stored form.
Status SaveVariable(VariableIndex index);

// The variables whose questions see something other than the bytes: the language and the orders.
bool IsConvertedVariable(VariableIndex index);

enum class ValueSource { Cache, Defaults };

// Fills `out` from `offset` of a variable. The language reads as its position in the language list.
Status ReadVariableValue(VariableIndex index, size_t offset, MutableBytes out,
                         ValueSource source = ValueSource::Cache);
// As ReadVariableValue, from a copy of the cache, whose language reads as its own position.
Status ReadVariableValueIn(VariableArray& values, VariableIndex index, size_t offset,
                           MutableBytes out);
// An edit by the user. The language is given as a position and stored at once; an entry of a boot
// order rearranges the whole list.
Status WriteVariableValue(VariableIndex index, size_t offset, Bytes data);
// The same into the cache alone: nothing is stored, no hook runs and nothing counts as changed.
Status WriteVariableValueQuiet(VariableIndex index, size_t offset, Bytes data);

// Plain byte moves on any cache-shaped array. Reading fills an empty entry from its store first.
// Bytes past the entry's end read as zero, and writing there grows it.
Status ReadVariableRange(VariableArray& array, VariableIndex index, size_t offset,
                         MutableBytes out);
Status WriteVariableRange(VariableArray& array, VariableIndex index, size_t offset, Bytes data);

// ReadVariableValue of one object; zero when it cannot be read.
template <typename T>
  requires std::is_trivially_copyable_v<T>
T ReadVariableValueAs(VariableIndex index, size_t offset = 0) {
  T value{};
  (void)ReadVariableValue(index, offset, {reinterpret_cast<uint8_t*>(&value), sizeof value});
  return value;
}

// Key of the one-word variable that a save sets when a reset is due.
inline constexpr uint32_t kResetFlagKey = 0xF017;
std::optional<VariableIndex> FindVariableByKey(uint32_t key);

}  // namespace engine
