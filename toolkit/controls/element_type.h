// The classes of control that a screen template can name.
#pragma once

#include <cstdint>

namespace toolkit {

enum class ElementType : uint32_t {
  Label = 1001,
  Button,
  ToggleSwitch,
  OptionList,
  Image,
  EditBox,
  BareView,
  ComboBox,
  DialGauge,
  DatePicker,
  TimePicker,
  ProgressBar,
  OptionItem,
  TextArea,
  Clock,
  FanProfilePlot,
  IconTile,
  Separator,
  Spinner,
  ImageTransition,
  ImageButton,
  ItemButton,

  Page = 2001,
  VerticalList,
  HorizontalList,
  Grid,
  SlidingPanel,
  Flow,
  ReorderList,
  TreeNode,
  FanCurve,
  Popup,
  SetupPage,
};

}  // namespace toolkit
