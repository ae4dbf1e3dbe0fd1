#include "engine/forms/parser/form_parser.h"

#include <algorithm>

#include "engine/forms/parser/question_defaults.h"
#include "engine/ifr/accessors.h"

namespace engine {
namespace {

using ifr::Op;

constexpr Guid kCheckboxToggleGuid{"7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"};

constexpr uint8_t kRefreshEveryTick = 1;
constexpr uint8_t kRefreshEverySecond = ControlRecord::kRefreshTicksPerSecond;

// Nothing for an opcode that makes no control.
std::optional<ControlType> ControlTypeOf(Opcode opcode) {
  switch (opcode.code()) {
    case Op::Subtitle: return ControlType::Subtitle;
    case Op::Text: return ControlType::Text;
    case Op::OneOf: return ControlType::OneOf;
    case Op::Checkbox: return GetCheckboxControlType(opcode);
    case Op::Numeric: return ControlType::Numeric;
    case Op::Password: return ControlType::Password;
    case Op::Action: return ControlType::Action;
    case Op::ResetButton: return ControlType::ResetButton;
    case Op::Ref: return ControlType::Link;
    case Op::NoSubmitIf: return ControlType::NoSubmitIf;
    case Op::InconsistentIf: return ControlType::InconsistentIf;
    case Op::Rule: return ControlType::Rule;
    case Op::Date: return ControlType::Date;
    case Op::Time: return ControlType::Time;
    case Op::String: return ControlType::String;
    case Op::OrderedList: return ControlType::OrderedList;
    case Op::Locked:
    case Op::ModalTag: return ControlType::None;
    default: return std::nullopt;
  }
}

bool IsCheck(Opcode opcode) {
  return opcode.code() == Op::InconsistentIf || opcode.code() == Op::NoSubmitIf;
}

// A subtitle's scope groups further controls; every other control's scope only describes it.
bool HoldsControls(Opcode opcode) {
  return opcode.code() == Op::Subtitle && opcode.opens_scope() && opcode.Next().code() != Op::End;
}

// With the END that closes the scope.
size_t CountOpcodesInScope(Opcode opcode) {
  size_t count = opcode.opens_scope() ? 1 : 0;
  for ([[maybe_unused]] const Opcode inner : opcode.Scope()) ++count;
  return count;
}

ControlFlags FlagsOf(ifr::QuestionFlags question) {
  ControlFlags flags = ControlFlags::None;
  if (HasFlag(question, ifr::QuestionFlags::ResetRequired)) flags |= ControlFlags::ResetRequired;
  if (HasFlag(question, ifr::QuestionFlags::ReadOnly)) flags |= ControlFlags::ReadOnly;
  if (HasFlag(question, ifr::QuestionFlags::Interactive)) flags |= ControlFlags::Interactive;
  return flags;
}

// The interval of a control that has no REFRESH of its own.
uint8_t ImpliedRefreshInterval(const ControlRecord& control) {
  if (control.type == ControlType::Action) {
    const uint16_t value = GetSuppressingQuestionId(control.condition, control.opcode);
    return value == kPeriodicActionValue ? kRefreshEveryTick : 0;
  }
  if (control.type != ControlType::Date && control.type != ControlType::Time) return 0;
  const uint8_t storage = control.opcode.As<ifr::DateTime>().flags & ifr::kTimeStorageMask;
  return ifr::TimeStorage{storage} == ifr::TimeStorage::Clock ? kRefreshEverySecond : 0;
}

uint8_t RefreshInterval(Opcode refresh) {
  const int ticks = refresh.As<ifr::Refresh>().seconds * ControlRecord::kRefreshTicksPerSecond;
  return static_cast<uint8_t>(std::min(ticks, int{UINT8_MAX}));
}

class FormParser {
 public:
  FormParser(PageRecord& page, const FormSetPackage& package, VarStoreMap& stores,
             const ParseContext& context)
      : page_(page), package_(package), stores_(stores), context_(context) {}

  void Parse(Opcode form, Opcode form_set_condition) {
    OpenCondition open;
    const Opcode end = form.NextSibling();
    for (Opcode opcode = form.Next(); opcode.Precedes(end);) {
      opcode = Take(opcode, form_set_condition ? form_set_condition : open.At(opcode));
    }
  }

 private:
  // Answers the opcode at which the walk goes on.
  Opcode Take(Opcode opcode, Opcode condition) {
    if (VarStoreMap::IsVarStore(opcode)) stores_.AddVarStore(opcode);
    if (opcode.code() == Op::Locked) locked_ = true;
    if (opcode.code() == Op::ModalTag) page_.flags |= PageFlags::Modal;

    const auto type = ControlTypeOf(opcode);
    if (!type) return opcode.Next();
    if (IsCheck(opcode)) {
      AddCheck(opcode);
    } else {
      AddControl(*type, opcode, condition);
    }
    if (HoldsControls(opcode)) return opcode.Next();

    for (const Opcode inner : opcode.Scope()) {
      if (IsCheck(inner)) AddCheck(inner);
    }
    ordinal_ += CountOpcodesInScope(opcode);
    return opcode.NextSibling();
  }

  ControlRecord& NewControl(ControlType type) {
    return page_.controls.emplace_back(ControlRecord{
        .hii_handle = context_.handle,
        .type = type,
        .flags = locked_ ? ControlFlags::Built | ControlFlags::ReadOnly : ControlFlags::Built,
        .ordinal = static_cast<uint16_t>(ordinal_),
        .ifr = package_.ifr()});
  }

  void AddCheck(Opcode check) { NewControl(*ControlTypeOf(check)).condition = check; }

  void AddControl(ControlType type, Opcode opcode, Opcode condition) {
    ControlRecord& control = NewControl(type);
    control.opcode = opcode;
    control.condition = condition;
    control.help = GetHelpStringId(opcode);
    if (type == ControlType::Rule) {
      control.question_id = opcode.As<ifr::Rule>().rule_id;
      control.condition = opcode.Next();
    } else if (type != ControlType::None) {
      control.prompt = opcode.As<ifr::Statement>().prompt;
    }
    if (type == ControlType::ResetButton) {
      control.question_id = opcode.As<ifr::ResetButton>().default_id;
    }
    if (IsQuestion(opcode.code())) ReadQuestion(control);
    if (!HoldsControls(opcode)) ReadScope(control);
  }

  void ReadQuestion(ControlRecord& control) {
    const auto question = control.opcode.As<ifr::Question>();
    control.question_id = question.id;
    control.flags |= FlagsOf(question.flags);
    const size_t width = GetDeclaredWidth(control.opcode);
    // A question without a place of its own is shown, but reads and writes nothing.
    if (const auto variable = stores_.FindVarStoreIndex(question, width)) {
      control.variable = *variable;
    } else {
      control.variable = kNoVariable;
      control.flags |= ControlFlags::ReadOnly;
    }
    control.scratch_offset = stores_.ReserveScratch(question, width);
    control.refresh_interval = ImpliedRefreshInterval(control);
    if (control.type == ControlType::Link) {
      control.destination_question = control.opcode.As<ifr::Ref>().question_id;
    }
    CollectDefaults(control, context_);
  }

  void ReadScope(ControlRecord& control) const {
    for (const Opcode inner : control.opcode.Scope()) {
      switch (inner.code()) {
        case Op::Locked: control.flags |= ControlFlags::ReadOnly; break;
        case Op::Refresh: control.refresh_interval = RefreshInterval(inner); break;
        case Op::RefreshId: control.flags |= ControlFlags::RefreshByEvent; break;
        case Op::VarStoreDevice:
          control.device_path = inner.As<ifr::VarStoreDevice>().device_path;
          break;
        case Op::Read:
        case Op::Write:
        case Op::Map:
          if (page_.Has(PageFlags::StandardFormMap)) control.flags |= ControlFlags::HasExpressions;
          break;
        default: break;
      }
    }
  }

  PageRecord& page_;
  const FormSetPackage& package_;
  VarStoreMap& stores_;
  const ParseContext& context_;
  size_t ordinal_ = 0;
  bool locked_ = false;
};

}  // namespace

void ParseFormOpcodes(PageRecord& page, Opcode form, Opcode condition,
                      const FormSetPackage& package, VarStoreMap& stores,
                      const ParseContext& context) {
  FormParser{page, package, stores, context}.Parse(form, condition);
}

ControlType GetCheckboxControlType(Opcode checkbox) {
  for (const Opcode inner : checkbox.Scope()) {
    if (inner.code() == Op::Guid && inner.As<ifr::GuidOpcode>().guid == kCheckboxToggleGuid) {
      return ControlType::CheckboxToggle;
    }
  }
  return ControlType::Checkbox;
}

Opcode OpenCondition::At(Opcode opcode) {
  if (condition_ && !opcode.Precedes(end_)) condition_ = {};
  if (!condition_ && IsCondition(opcode.code())) {
    condition_ = opcode;
    end_ = opcode.NextSibling();
  }
  return condition_;
}

}  // namespace engine
