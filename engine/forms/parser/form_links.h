// The tree that a form set's REFs make of its forms.
#pragma once

#include <vector>

#include "engine/forms/parser/form_set_package.h"

namespace engine {

// The parent of each form, both as positions in the package's forms. It is the form with the last
// REF that leads there from another form; without one, or where the chain of parents runs in a
// circle, it is the first form. The first form's own entry means nothing.
std::vector<size_t> CollectFormLinks(const FormSetPackage& package);

}  // namespace engine
