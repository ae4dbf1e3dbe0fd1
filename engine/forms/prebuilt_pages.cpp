#include "engine/forms/prebuilt_pages.h"

#include "engine/forms/board_forms.h"
#include "engine/forms/parser/form_parser.h"
#include "engine/forms/root_page.h"
#include "engine/forms/setup_data.h"

namespace engine {
namespace {

// The prebuilt root page counts its opcodes in a package that does not exist: a FORM_SET and then
// one REF for each top page that has a form set.
constexpr size_t kFirstRootRef = 27;

void BindControl(ControlRecord& control, const IfrPlace& place, const FormSetItem& item) {
  const FormSetPackage& package = *item.package;
  control.hii_handle = item.handle;
  control.ifr = package.ifr();
  control.opcode = package.OpcodeAt(place.opcode);
  if (place.condition != 0) control.condition = package.OpcodeAt(place.opcode + place.condition);
  if (control.opcode.code() == ifr::Op::Checkbox) {
    control.type = GetCheckboxControlType(control.opcode);
  }
  VariableRecord* variable = GetVariableRecord(control.variable);
  if (variable && !variable->hii_handle) variable->hii_handle = item.handle;
}

class PageBinder {
 public:
  explicit PageBinder(std::span<FormSetItem> items) : items_(items) {}

  void Bind() {
    model_.pages.assign(1, prebuilt_.model.pages[kRootPage]);
    BindRootPage();
    new_index_.push_back(kRootPage);
    for (size_t page = 1; page < prebuilt_.model.pages.size(); ++page) {
      new_index_.push_back(TakePage(prebuilt_.model.pages[page]));
    }
    Renumber();
  }

 private:
  FormSetItem* MatchFormSetHandle(const PageRecord& page) const {
    const FormSetRecord& record = prebuilt_.model.form_sets[page.form_set];
    for (FormSetItem& item : items_) {
      if (item.package && item.package->record() == record &&
          item.package->FindForm(page.form_id)) {
        return &item;
      }
    }
    return nullptr;
  }

  bool HasChanged(const FormSetPackage& package) const {
    const auto& lengths = prebuilt_.package_lengths;
    for (size_t set = 1; set < prebuilt_.model.form_sets.size(); ++set) {
      if (prebuilt_.model.form_sets[set] != package.record()) continue;
      if (set > lengths.size() || lengths[set - 1] != package.length()) return true;
    }
    return false;
  }

  void BindRootPage() {
    size_t ref_offset = kFirstRootRef;
    for (const PageRecord& page : prebuilt_.model.pages) {
      if (page.id == kRootPage || page.parent != kRootPage) continue;
      ++model_.root_link_count;
      if (const FormSetItem* item = MatchFormSetHandle(page)) {
        ref_offset += BindRootControls(*item, ref_offset);
      }
    }
  }

  // Answers the size of the REF that it made.
  size_t BindRootControls(const FormSetItem& item, size_t ref_offset) {
    const auto form_set = item.package->form_set().As<ifr::FormSet>();
    const IfrBuffer ref = MakeLinkOpcode(form_set.title, form_set.help);
    auto& controls = model_.pages[kRootPage].controls;
    for (size_t i = 0; i < controls.size(); ++i) {
      ControlRecord& control = controls[i];
      control.flags &= ~ControlFlags::Built;
      const bool is_its_link = prebuilt_.places[kRootPage][i].opcode == ref_offset;
      if (is_its_link || control.type == ControlType::None) control.hii_handle = item.handle;
      if (!is_its_link) continue;
      control.ifr = ref;
      control.opcode = Opcode{ref.bytes()};
    }
    return ref.bytes().size();
  }

  // Answers the index that the page, or the form parsed in its place, has in the model.
  PageIndex TakePage(const PageRecord& prebuilt) {
    FormSetItem* item = MatchFormSetHandle(prebuilt);
    const bool first_of_its_set = item && !std::exchange(item->prebuilt, true);
    if (item && HasChanged(*item->package)) {
      if (first_of_its_set) (void)AddFormSetPages(*item);  // A failed parse leaves it uncounted.
      const PageRecord* parsed = FindPage(item->package->record().guid, prebuilt.form_id);
      return parsed ? parsed->id : kRootPage;
    }
    if (model_.pages.size() >= kNoPage) return kRootPage;

    PageRecord& page = model_.pages.emplace_back(prebuilt);
    page.id = static_cast<PageIndex>(model_.pages.size() - 1);
    kept_.push_back(page.id);
    if (item) {
      page.hii_handle = item->handle;
      for (size_t i = 0; i < page.controls.size(); ++i) {
        BindControl(page.controls[i], prebuilt_.places[prebuilt.id][i], *item);
      }
    }
    if (IsLinkedForm(page)) {
      AddRootLink(model_, page.hii_handle, page.id, MakeLinkOpcode(page.title, {}));
    }
    return page.id;
  }

  bool IsLinkedForm(const PageRecord& page) const {
    return board_form::IsTopPage(model_.form_sets[page.form_set].guid, page.form_id);
  }

  // A form set that was parsed afresh moves the prebuilt pages behind it.
  void Renumber() {
    const size_t prebuilt_root_controls = prebuilt_.places[kRootPage].size();
    Renumber(std::span{model_.pages[kRootPage].controls}.first(prebuilt_root_controls), kRootPage);
    for (const PageIndex index : kept_) {
      PageRecord& page = model_.pages[index];
      page.parent = new_index_[page.parent];
      Renumber(page.controls, index);
    }
  }

  void Renumber(std::span<ControlRecord> controls, PageIndex page) const {
    for (ControlRecord& control : controls) {
      control.page = page;
      if (control.destination != kNoPage) control.destination = new_index_[control.destination];
    }
  }

  const SetupData& prebuilt_ = PrebuiltModel();
  FormsModel& model_ = Forms();
  std::span<FormSetItem> items_;
  std::vector<PageIndex> new_index_;  // by prebuilt index
  std::vector<PageIndex> kept_;       // the prebuilt pages in the model, without the root
};

}  // namespace

void BindPrebuiltPages(std::span<FormSetItem> items) { PageBinder{items}.Bind(); }

}  // namespace engine
