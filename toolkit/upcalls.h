// The toolkit's calls into the layers above it, which define them.
#pragma once

namespace toolkit {
class CView;
class InputPanelWindow;
}  // namespace toolkit

namespace toolkit::upcall {

// Shows the window that was marked for a deferred refresh again and clears the mark. Called in
// every turn of the main loop, so it does nothing while no window is marked.
void RefreshDeferredWindow();

// Refreshes the first edit box of the shown window; the input panel has started a new picture.
void RefreshFirstEditBox();

// Shows the message box StringId::LineLimitTitle, StringId::LineLimit: a text area has refused a
// line.
void ShowLineLimitWarning();

// Shows the "Invalid Input Range" message box for the edit box with this action id, then the
// window that was shown again, with the focus on that box.
void ShowInvalidInputRange(void* action_id);

// Whether the owner of the password box with this action id is given the whole text on Enter, as
// the network dialog is. Other owners only hear the single keys.
bool WantsWholePassword(void* action_id);

// Creates the on-screen input panel's window under `parent`, whose view tree owns it. Null when
// it cannot be made. Defined by the controls.
InputPanelWindow* CreateInputPanelWindow(CView& parent);

}  // namespace toolkit::upcall
