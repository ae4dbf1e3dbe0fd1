// Windows: whole element trees, of which one at a time has the keyboard.
#pragma once

#include "frontend/elements/element_template.h"

namespace frontend {

// Each screen keeps its own as a static object. The tree in it comes and goes, and is freed at the
// latest when the front end ends.
class Window {
 public:
  enum class Kind : uint8_t {
    Screen,   // Covers everything.
    Overlay,  // A dialog or popup: what it was shown over stays in sight.
  };
  // Whether the on-screen keyboard, if there is one, goes with the window.
  enum class InputPanel : bool { No, Yes };

  explicit Window(Kind kind, InputPanel input_panel = InputPanel::No)
      : kind_(kind), input_panel_(input_panel) {}
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Replaces the tree. Its controls are made when the window is next shown.
  ElementNode& Build(const ElementTemplate& root);
  void FreeElementTree();

  // Null while the window is not built.
  ElementNode* root() const { return root_.get(); }
  ElementNode* FindNodeByKey(StyleKey style) const;
  bool IsShown() const;

  // Brings every element of a window that has controls up to date now.
  void Refresh(UpdateState update = UpdateState::Fill);

  Kind kind() const { return kind_; }
  bool has_input_panel() const { return input_panel_ == InputPanel::Yes; }

 private:
  Kind kind_;
  InputPanel input_panel_;
  Ref<ElementNode> root_;
};

struct WindowState {
  Window* shown = nullptr;
  // What dialogs go back to, and the element to focus there.
  Window* return_window = nullptr;
  WeakRef<ElementNode> return_focus;
};

WindowState& Windows();

// Brings the window to the front, performs its pending updates and gives it the keyboard. The
// focus goes to `focus` when that is in the window and can take it.
void ShowWindow(Window& window, ElementNode* focus = nullptr);

// Makes the window the one that dialogs go back to.
void SetReturnWindow(Window& window, ElementNode* focus = nullptr);
// Shows that window, focused where it was left. This is how a dialog closes.
void ShowReturnWindow();

// Shows the window as the pointer rests on something: on top, but without the keyboard.
void PeekWindow(Window& window, bool visible);

// The texts or values of every window have changed. Each catches up when it is next shown.
void RefreshStandingWindows();
// Has the main loop refresh the shown window once the event at hand is over.
void DeferWindowRefresh();
void RefreshDeferredWindow();
// Has the first edit box of the shown window drawn again.
void RefreshFirstEditBox();

bool IsInShownWindow(const ElementNode& node);
// Null when nothing has the focus.
ElementNode* FocusedNode();

// Frees every tree and forgets the window state.
void FreeAllWindows();

}  // namespace frontend
