#include "frontend/pages/row_builder.h"

#include "engine/forms/model.h"
#include "frontend/pages/board_forms.h"
#include "frontend/pages/question_items.h"
#include "frontend/pages/question_row.h"
#include "frontend/pages/special_lists.h"
#include "frontend/screens/memory_timings.h"
#include "resources/styles/setup_page.h"

namespace frontend {
namespace {

namespace page = style::page;
using engine::ControlRecord;
using engine::ControlType;

// The prompt of a TEXT statement that stands for a line across the page.
constexpr StringView kSeparatorPrompt = u":--:";

bool HasRow(const ControlRecord& control) {
  switch (control.type) {
    case ControlType::None:
    case ControlType::InconsistentIf:
    case ControlType::NoSubmitIf:
    case ControlType::Rule: return false;
    default: return static_cast<bool>(control.opcode);
  }
}

class RowBuilder {
 public:
  explicit RowBuilder(Ref<Question> question)
      : question_(std::move(question)), control_(question_->control) {
    if (const auto* own_page = engine::GetPageRecord(control_.page)) form_ = BoardFormId(*own_page);
  }

  // The items of a list are plain: they have no arrow, though they are links.
  Ref<ElementNode> Build(bool plain) {
    const bool has_arrow = control_.type == ControlType::Link && !plain;
    row_ =
        MakeNode<QuestionRow>(ElementType::Grid, RowStyle(has_arrow), ValueKind::None, question_);
    if (has_arrow) Add<RowPart>(ElementType::Image, page::kSubmenuArrow, ValueKind::None);

    if (control_.type == ControlType::Text && question_->prompt.Get() == kSeparatorPrompt) {
      Add<RowPart>(ElementType::Separator, page::kSeparator, ValueKind::None);
    } else if (const std::optional<uint8_t> level = LastTileLevel()) {
      AddPromptAndTiles(*level);
      AddValue();
    } else {
      AddPrompt();
      AddValue();
    }
    return row_;
  }

 private:
  template <typename Item, typename... Args>
  void Add(ElementType type, StyleKey style, ValueKind kind, Args... args) {
    row_->AppendChildNode(MakeNode<Item>(type, style, kind, question_, args...));
  }

  bool IsSubtitle() const {
    return control_.type == ControlType::Subtitle || control_.opcode.code() == ifr::Op::Subtitle;
  }

  StyleKey RowStyle(bool has_arrow) const {
    if (has_arrow) return page::kLinkRow;
    if (IsSubtitle() || control_.type == ControlType::Text) return page::kStatementRow;
    return page::kRow;
  }

  StyleKey Dense(StyleKey dense, StyleKey usual) const {
    return form_ == form::kDenseInformation ? dense : usual;
  }

  StyleKey LabelStyle() const {
    if (IsSubtitle()) return Dense(page::kDenseSubtitle, page::kSubtitle);
    if (control_.type == ControlType::Text) return Dense(page::kDensePrompt, page::kTextPrompt);
    if (control_.type == ControlType::Checkbox) return page::kCheckboxPrompt;
    return page::kPrompt;
  }

  void AddPrompt() {
    if (control_.type == ControlType::Link || control_.type == ControlType::Password ||
        control_.type == ControlType::Action) {
      Add<PromptItem>(ElementType::Button, page::kButtonPrompt, ValueKind::Text);
    } else {
      Add<PromptItem>(ElementType::Label, LabelStyle(), ValueKind::Text);
    }
  }

  std::optional<uint8_t> LastTileLevel() const {
    if (form_ != form::kTuning && form_ != form::kMemoryTimings) return std::nullopt;
    if (control_.type != ControlType::OneOf && control_.type != ControlType::String) {
      return std::nullopt;
    }
    return LookupQuestionInTimingTables(engine::GetPromptStringId(control_.opcode));
  }

  void AddTile(StyleKey style, uint8_t level) {
    Add<LiveValueTile>(ElementType::IconTile, style, ValueKind::StaticText, level);
  }

  void AddPromptAndTiles(uint8_t last_level) {
    if (last_level >= page::kChannelTiles.size()) {
      Add<PromptItem>(ElementType::Label, page::kPromptBesideWideTile, ValueKind::Text);
      return AddTile(page::kWideTile, last_level);
    }
    Add<PromptItem>(ElementType::Label, page::kPromptBesideTiles[last_level], ValueKind::Text);
    for (uint8_t level = 0; level <= last_level; ++level)
      AddTile(page::kChannelTiles[level], level);
  }

  void AddValue() {
    switch (control_.type) {
      case ControlType::Text:
        return Add<ValueItem>(ElementType::Label, Dense(page::kDenseValue, page::kTextValue),
                              ValueKind::Text);
      case ControlType::Date:
        return Add<ValueItem>(ElementType::DatePicker, page::kPicker, ValueKind::Date);
      case ControlType::Time:
        return Add<ValueItem>(ElementType::TimePicker, page::kPicker, ValueKind::Time);
      case ControlType::OneOf:
        return Add<OneOfItem>(ElementType::ComboBox, page::kOneOf, ValueKind::Option);
      case ControlType::Checkbox:
        return Add<ValueItem>(ElementType::ToggleSwitch, page::kCheckbox, ValueKind::Boolean);
      case ControlType::Numeric:
        return Add<ValueItem>(ElementType::EditBox, page::kEntry, NumericValueKind(control_));
      case ControlType::String:
        return Add<ValueItem>(ElementType::EditBox, page::kEntry, ValueKind::Text);
      default: return;
    }
  }

  Ref<Question> question_;
  const ControlRecord& control_;
  ifr::FormId form_ = 0;
  Ref<ElementNode> row_;
};

}  // namespace

void AppendQuestionRow(ElementNode& content, const ControlRecord& control) {
  if (!HasRow(control)) return;
  content.AppendChildNode(RowBuilder{toolkit::MakeRef<Question>(control)}.Build(false));
}

void AppendPageRows(ElementNode& content, const engine::PageRecord& page) {
  for (const ControlRecord& control : page.controls) {
    if (!IsListTemplate(control)) {
      AppendQuestionRow(content, control);
      continue;
    }
    for (Ref<Question>& item : ExpandSpecialControl(control)) {
      content.AppendChildNode(RowBuilder{std::move(item)}.Build(true));
    }
  }
}

}  // namespace frontend
