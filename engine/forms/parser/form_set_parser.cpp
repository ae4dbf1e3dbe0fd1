#include "engine/forms/parser/form_set_parser.h"

#include <algorithm>

#include "engine/forms/parser/form_links.h"
#include "engine/forms/parser/form_parser.h"
#include "engine/forms/parser/var_store_map.h"
#include "engine/forms/root_page.h"
#include "engine/ifr/accessors.h"

namespace engine {
namespace {

uint16_t AddFormSetRecord(FormsModel& model, const FormSetRecord& record) {
  const auto index = std::ranges::find(model.form_sets, record) - model.form_sets.begin();
  if (std::cmp_equal(index, model.form_sets.size())) model.form_sets.push_back(record);
  return static_cast<uint16_t>(index);
}

// A FORM_MAP has a title for each method: the standard method's, else the first one's.
void ChooseFormMapMethod(PageRecord& page, Opcode form) {
  using Method = ifr::FormMapMethod;
  page.title = form.As<Method>(sizeof(ifr::FormMap)).title;
  for (size_t at = sizeof(ifr::FormMap); at + sizeof(Method) <= form.length();
       at += sizeof(Method)) {
    const auto method = form.As<Method>(at);
    if (method.method != ifr::kStandardFormMethodGuid) continue;
    page.title = method.title;
    page.flags |= PageFlags::StandardFormMap;
    return;
  }
}

// The placeholder's records stay where they are, so whoever refers to one now sees its successor.
void ReusePlaceholderPage(PageRecord& placeholder, PageRecord page) {
  std::ranges::move(page.controls, placeholder.controls.begin());
  page.controls = std::move(placeholder.controls);
  placeholder = std::move(page);
}

class FormSetParser {
 public:
  FormSetParser(FormsModel& model, const FormSetPackage& package, const ParseContext& context)
      : model_(model), package_(package), context_(context), guid_(package.record().guid) {}

  Status Parse() {
    ParseForms();
    if (pages_.empty()) return Status::Success;
    NumberPages();
    LinkPages();
    if (!context_.is_prebuilt) MakeTopPage(pages_.front());
    LinkFormSetOnRoot(model_, context_.handle, pages_.front().id);
    StorePages();

    const bool unlisted = guid_ == ifr::kDriverHealthFormSetGuid && !context_.in_send_form;
    return unlisted && !context_.is_prebuilt ? Status::Aborted : Status::Success;
  }

 private:
  void ParseForms() {
    VarStoreMap stores{model_, context_, guid_};
    OpenCondition open;
    const Opcode end = package_.form_set().NextSibling();
    for (Opcode opcode = package_.form_set().Next(); opcode.Precedes(end);) {
      const Opcode condition = open.At(opcode);
      if (IsForm(opcode)) {
        ParseFormOpcodes(NewPage(opcode), opcode, condition, package_, stores, context_);
        opcode = opcode.NextSibling();
        continue;
      }
      if (VarStoreMap::IsVarStore(opcode)) stores.AddVarStore(opcode);
      opcode = opcode.Next();
    }
  }

  PageRecord& NewPage(Opcode form) {
    PageRecord& page = pages_.emplace_back(PageRecord{
        .hii_handle = context_.handle, .form_id = FormIdOf(form), .title = GetTitleStringId(form)});
    if (form.code() == ifr::Op::FormMap) ChooseFormMapMethod(page, form);
    return page;
  }

  void NumberPages() {
    for (const PageRecord& old : model_.pages) {
      const auto form = old.placeholder ? package_.FindForm(old.form_id) : std::nullopt;
      if (form && pages_[*form].controls.size() == old.controls.size()) pages_[*form].id = old.id;
    }
    auto next = static_cast<PageIndex>(model_.pages.size());
    for (PageRecord& page : pages_) {
      if (page.id == kRootPage) page.id = next++;
    }
  }

  void LinkPages() {
    const uint16_t form_set = AddFormSetRecord(model_, package_.record());
    const std::vector<size_t> parents = CollectFormLinks(package_);
    for (size_t form = 0; form < pages_.size(); ++form) {
      PageRecord& page = pages_[form];
      page.form_set = form_set;
      page.parent = form == 0 ? kRootPage : pages_[parents[form]].id;
      for (ControlRecord& control : page.controls) {
        control.page = page.id;
        if (control.type != ControlType::Link) continue;
        control.destination = FindPageByFormId(control.opcode.As<ifr::Ref>().form_id);
      }
    }
  }

  PageIndex FindPageByFormId(ifr::FormId id) const {
    const auto form = package_.FindForm(id);
    return form ? pages_[*form].id : kRootPage;
  }

  // A driver's first form stands for its form set: in setup it hangs below the list of drivers, and
  // in SendForm it is a menu entry.
  void MakeTopPage(PageRecord& page) const {
    page.title = GetTitleStringId(package_.form_set());
    const bool is_service =
        guid_ == ifr::kDriverHealthFormSetGuid || guid_ == ifr::kUserCredentialFormSetGuid;
    if (context_.in_send_form) {
      const bool in_menu = context_.send_form_guid ? guid_ == context_.send_form_guid : !is_service;
      if (!in_menu) page.flags |= PageFlags::NotInMenu;
      return;
    }
    page.flags |= PageFlags::NotInMenu;
    if (is_service) return;
    page.flags |= PageFlags::DriverTopPage;
    page.parent = model_.driver_pages_parent;
  }

  void StorePages() {
    for (PageRecord& page : pages_) {
      if (page.id < model_.pages.size()) {
        PageRecord& placeholder = model_.pages[page.id];
        ReusePlaceholderPage(placeholder, std::move(page));
      } else {
        model_.pages.push_back(std::move(page));
      }
    }
  }

  FormsModel& model_;
  const FormSetPackage& package_;
  const ParseContext& context_;
  const Guid guid_;
  std::vector<PageRecord> pages_;  // one for each of the package's forms
};

}  // namespace

Status ParseFormSet(FormsModel& model, const FormSetPackage& package, const ParseContext& context) {
  const Guid form_class = package.form_set().As<ifr::FormSet>().first_class;
  if (form_class != ifr::kPlatformSetupClassGuid && form_class != ifr::kDriverHealthFormSetGuid) {
    return Status::Aborted;
  }
  if (model.pages.size() + package.forms().size() > kNoPage) return Status::OutOfResources;
  return FormSetParser{model, package, context}.Parse();
}

}  // namespace engine
