// GoogleTest, taught to print our vocabulary.
#pragma once

#include <gtest/gtest.h>

#include "platform/format.h"

inline void PrintTo(Status status, std::ostream* out) { *out << Format("%r", status); }
inline void PrintTo(const Guid& guid, std::ostream* out) { *out << Format("%G", guid); }
