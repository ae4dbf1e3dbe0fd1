#include "engine/forms/parser/form_links.h"

namespace engine {
namespace {

constexpr size_t kFirstForm = 0;

// Takes the forms in the given order, and hangs each whose chain of parents never arrives at the
// first form directly below it.
void BreakCycles(std::vector<size_t>& parents, const std::vector<size_t>& order) {
  std::vector<bool> rooted(parents.size());
  std::vector<size_t> visited_from(parents.size(), kFirstForm);
  rooted[kFirstForm] = true;

  for (const size_t start : order) {
    size_t form = start;
    for (; !rooted[form] && visited_from[form] != start; form = parents[form]) {
      visited_from[form] = start;
    }
    if (!rooted[form]) parents[start] = kFirstForm;
    for (form = start; !rooted[form]; form = parents[form]) rooted[form] = true;
  }
}

}  // namespace

std::vector<size_t> CollectFormLinks(const FormSetPackage& package) {
  const std::vector<Opcode>& forms = package.forms();
  if (forms.empty()) return {};

  std::vector<size_t> parents(forms.size(), kFirstForm);
  std::vector<size_t> mentioned;
  for (size_t form = 0; form < forms.size(); ++form) {
    mentioned.push_back(form);
    for (const Opcode opcode : forms[form].Scope()) {
      if (opcode.code() != ifr::Op::Ref) continue;
      const auto target = package.FindForm(opcode.As<ifr::Ref>().form_id);
      if (!target || *target == form || *target == kFirstForm) continue;
      parents[*target] = form;
      mentioned.push_back(*target);
    }
  }
  BreakCycles(parents, mentioned);
  return parents;
}

}  // namespace engine
