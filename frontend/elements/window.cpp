#include "frontend/elements/window.h"

#include <algorithm>

#include "frontend/elements/tooltip.h"
#include "platform/debug.h"
#include "resources/styles/widgets.h"
#include "toolkit/controls/shared_state.h"
#include "toolkit/core/input/focus_manager.h"
#include "toolkit/core/input/input_panel.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/loop/timer.h"
#include "toolkit/core/view/compositor.h"

namespace frontend {
namespace {

struct WindowList {
  std::vector<Window*> built;
  // Those in sight, from the bottom up. The others are hidden and cost no drawing or memory.
  std::vector<Window*> stack;
  // The tree that the focus order was made from.
  WeakRef<ElementNode> keyboard_root;
  toolkit::CViewTimer tick_timer;
  bool refresh_deferred = false;
  bool input_panel_suspended = false;
};

// The windows built and those in sight, and what they share; reached only in this file.
WindowList windows;

toolkit::CView* FocusedView() {
  return toolkit::GetFocusManager().Query(toolkit::FocusQuery::Focused);
}

ElementNode* FindNodeByView(ElementNode& node, const toolkit::CView& view) {
  if (!node.view() || !view.IsWithin(*node.view())) return nullptr;
  for (const Ref<ElementNode>& child : node.children()) {
    if (ElementNode* found = FindNodeByView(*child, view)) return found;
  }
  return &node;
}

ElementNode* FindEditBox(ElementNode& node) {
  if (node.type() == ElementType::EditBox) return &node;
  for (const Ref<ElementNode>& child : node.children()) {
    if (ElementNode* found = FindEditBox(*child)) return found;
  }
  return nullptr;
}

// What stands under dialogs is dimmed once, by the veil of the topmost: the veils of those under it
// would darken it again.
void ShowTopVeilOnly() {
  for (const Window* each : windows.stack) {
    if (ElementNode* veil = each->FindNodeByKey(style::kVeil))
      veil->SetHidden(each != windows.stack.back());
  }
}

void Restack(Window& window) {
  std::vector<Window*>& stack = windows.stack;
  if (window.kind() == Window::Kind::Screen) stack.clear();
  stack.erase(std::ranges::find(stack, &window), stack.end());
  stack.push_back(&window);
  for (Window* each : windows.built) {
    each->root()->SetHidden(std::ranges::find(stack, each) == stack.end());
  }
  ShowTopVeilOnly();
}

// Where the keyboard goes back to once a dialog over the window closes. A window that places its
// own focus keeps that in mind itself (the advanced frame: the row of its page); the button that
// opened the dialog, which a click has just focused, is not it.
void RememberReturnFocus() {
  const Window* shown = Windows().shown;
  if (!shown || shown != Windows().return_window || shown->root()->data().PlacesFocus()) return;
  if (ElementNode* focused = FocusedNode()) Windows().return_focus = focused;
}

// An edit box confirms its text when it loses the focus, which may bring up a message box. So this
// comes before anything of the next window is touched.
void TakeKeyboardAway() {
  toolkit::CApplication& application = toolkit::GetApplication();
  RememberReturnFocus();
  application.ResetPointerHandlers();
  application.BroadcastClearFocus();
  application.BroadcastClearFocus();  // Of that message box's return to the old window.
}

void PlaceFocus(ElementNode& root, ElementNode* focus) {
  if (focus && focus->IsWithin(root) && focus->view() != FocusedView()) focus->Focus();
  if (!FocusedView()) root.data().PlaceFocus();
  toolkit::GetFocusManager().EnsureFocus();
}

void StartTicks(toolkit::CView& view) {
  if (windows.tick_timer.IsActive()) return windows.tick_timer.SetView(view);
  windows.tick_timer.Start(view, toolkit::kTimerTicksPerSecond, 0);
}

// A keyboard that the user has switched on is away while a window has no use for it.
void FollowWithInputPanel(const Window& window) {
  if (window.has_input_panel()) {
    if (std::exchange(windows.input_panel_suspended, false))
      ReportIfFailed(toolkit::ToggleInputPanel(), "Keyboard panel not shown again");
  } else if (toolkit::IsInputPanelShownByToggle()) {
    windows.input_panel_suspended = true;
    ReportIfFailed(toolkit::ToggleInputPanel(), "Keyboard panel not put away");
  }
  if (toolkit::IsInputPanelActive() && toolkit::GetInputPanelWindow()) {
    toolkit::GetInputPanelWindow()->GetWindowView().BringToFront();
  }
}

}  // namespace

ElementNode& Window::Build(const ElementTemplate& root) {
  FreeElementTree();
  root_ = BuildElementTree(root);
  windows.built.push_back(this);
  return *root_;
}

void Window::FreeElementTree() {
  if (!root_) return;
  std::erase(windows.built, this);
  std::erase(windows.stack, this);
  if (windows.keyboard_root == root_.get()) windows.keyboard_root = nullptr;
  std::exchange(root_, {})->ReleaseNodeControls();
}

ElementNode* Window::FindNodeByKey(StyleKey style) const {
  return root_ ? root_->FindNodeByKey(style) : nullptr;
}

bool Window::IsShown() const { return root_ && Windows().shown == this; }

void Window::Refresh(UpdateState update) {
  if (root_ && root_->control()) root_->Refresh(update);
}

WindowState& Windows() {
  // Reached only through Windows().
  static WindowState state;
  return state;
}

void ShowWindow(Window& window, ElementNode* focus) {
  const WeakRef<ElementNode> wanted_focus{focus};
  if (!window.root()) return;
  HideTooltip();

  const bool takes_keyboard = windows.keyboard_root != window.root() ||
                              window.root()->pending_update() == UpdateState::Rebuild;
  if (takes_keyboard) TakeKeyboardAway();
  const Ref<ElementNode> root{window.root()};
  if (!root) return;

  Windows().shown = &window;
  windows.keyboard_root = root.get();
  Restack(window);
  if (takes_keyboard) root->RegisterFocusables();
  root->RefreshNodeTree();
  if (!IsInShownWindow(*root) || !root->view()) return;

  root->view()->BringToFront();
  toolkit::GetCompositor().SetWindowView(root->view());
  StartTicks(*root->view());
  FollowWithInputPanel(window);
  PlaceFocus(*root, wanted_focus);
}

void SetReturnWindow(Window& window, ElementNode* focus) {
  Windows().return_window = &window;
  Windows().return_focus = focus;
}

void ShowReturnWindow() {
  if (Windows().return_window) ShowWindow(*Windows().return_window, Windows().return_focus);
}

void PeekWindow(Window& window, bool visible) {
  ElementNode* root = window.root();
  if (!root || window.IsShown()) return;
  root->SetHidden(!visible);
  if (!visible) return;
  root->RefreshNodeTree();
  root->view()->BringToFront();
}

void RefreshStandingWindows() {
  for (Window* window : windows.built) window->root()->MarkNodeTreeForUpdate();
}

void DeferWindowRefresh() { windows.refresh_deferred = true; }

void RefreshDeferredWindow() {
  if (std::exchange(windows.refresh_deferred, false) && Windows().shown) {
    ShowWindow(*Windows().shown, FocusedNode());
  }
}

void RefreshFirstEditBox() {
  const ElementNode* box = windows.keyboard_root ? FindEditBox(*windows.keyboard_root) : nullptr;
  if (box && box->view()) box->view()->MarkDirty();
}

bool IsInShownWindow(const ElementNode& node) {
  return windows.keyboard_root && node.IsWithin(*windows.keyboard_root);
}

ElementNode* FocusedNode() {
  const toolkit::CView* view = FocusedView();
  return view && windows.keyboard_root ? FindNodeByView(*windows.keyboard_root, *view) : nullptr;
}

void FreeAllWindows() {
  windows.tick_timer.Stop();
  windows.refresh_deferred = false;
  windows.input_panel_suspended = false;
  while (!windows.built.empty()) windows.built.back()->FreeElementTree();
  Windows() = {};
}

}  // namespace frontend
