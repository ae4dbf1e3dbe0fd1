// The password dialog: setting, changing and clearing a password, and what is typed into it.

#include "engine/passwords/setup_password.h"
#include "tests/frontend/dialog_test.h"

namespace {

// Sets, changes and clears the administrator password through its dialog, then asks the engine
// whether one is set and which text it accepts. The helpers build on each other: the security page
// is opened first, then the dialog, then its fields are filled in order with Enter leading from
// one to the next. How many fields there are depends on the state, because the current password is
// asked for only once one is set.
class PasswordDialog : public DialogTest {
 protected:
  void BootToSecurityPage() {
    BootToSetup();
    ClickText(u"Security");
  }

  void OpenAdministratorPassword() { ClickText(u"Administrator Password"); }

  // Each field takes its text, and Enter goes on to the next one.
  void TypeFields(std::initializer_list<StringView> texts) {
    for (const StringView text : texts) {
      Type(text);
      Press(kEnter);
    }
  }

  void SetPassword(StringView password) {
    OpenAdministratorPassword();
    TypeFields({password, password});
    ClickText(u"Ok");
  }

  bool AdministratorPasswordSet() { return engine::GetSetupPasswordState().admin; }
};

TEST_F(PasswordDialog, ANewPasswordNeedsNoCurrentOneAndIsStored) {
  BootToSecurityPage();
  OpenAdministratorPassword();
  EXPECT_TRUE(Shows(u"Create New Password"));
  EXPECT_FALSE(Shows(u"Enter Current Password"));
  TypeFields({u"abc", u"abc"});
  Screenshot("password_dialog");
  ClickText(u"Ok");
  EXPECT_FALSE(Shows(u"Create New Password"));
  EXPECT_TRUE(AdministratorPasswordSet());
  // Typed in small letters and accepted in capitals: the case of letters does not count.
  EXPECT_TRUE(engine::VerifyPassword(Question(u"Administrator Password"), u"ABC"));
}

TEST_F(PasswordDialog, AConfirmationThatDiffersOrATooShortPasswordIsRefused) {
  BootToSecurityPage();
  // The first pair differs in its last letter; the second agrees but has two characters, while the
  // three of "abc" are enough elsewhere. The first pair names its types because the loop takes the
  // element type from it.
  for (const auto& [fresh, confirmation] :
       {std::pair<StringView, StringView>{u"abcd", u"abce"}, {u"ab", u"ab"}}) {
    OpenAdministratorPassword();
    TypeFields({fresh, confirmation});
    ClickText(u"Ok");
    EXPECT_TRUE(Shows(u"Invalid Password"));
    ClickText(u"Cancel");
    EXPECT_FALSE(AdministratorPasswordSet());
  }
}

TEST_F(PasswordDialog, TheCurrentPasswordIsCheckedAndEmptyNewOnesClearIt) {
  BootToSecurityPage();
  SetPassword(u"abc");
  OpenAdministratorPassword();
  EXPECT_TRUE(Shows(u"Enter Current Password"));
  TypeFields({u"xyz"});
  ClickText(u"Ok");
  EXPECT_TRUE(Shows(u"Invalid Current Password. Retry?"));
  // Ok means another try, so the dialog is back with its first field.
  ClickText(u"Ok");
  EXPECT_TRUE(Shows(u"Enter Current Password"));

  // Only the current password is typed. The two new fields stay empty, which asks to clear the
  // password, and that needs a further Ok.
  TypeFields({u"ABC"});
  ClickText(u"Ok");
  EXPECT_TRUE(Shows(u"Clear Old Password. Continue?"));
  ClickText(u"Ok");
  EXPECT_FALSE(AdministratorPasswordSet());
}

TEST_F(PasswordDialog, CancelForgetsWhatWasTyped) {
  BootToSecurityPage();
  SetPassword(u"abc");
  OpenAdministratorPassword();
  TypeFields({u"abc"});
  ClickText(u"Cancel");

  // Had the current password stayed, the new one would be taken without it.
  OpenAdministratorPassword();
  // Enter passes over the current password and leaves it empty, so the new texts land in the right
  // two fields.
  Press(kEnter);
  TypeFields({u"new", u"new"});
  ClickText(u"Ok");
  EXPECT_TRUE(Shows(u"Invalid Password"));
  // The old password still being accepted shows that the refused change stored nothing.
  EXPECT_TRUE(engine::VerifyPassword(Question(u"Administrator Password"), u"ABC"));
}

}  // namespace
