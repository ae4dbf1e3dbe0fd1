#include "engine/passwords/setup_password.h"

#include "platform/byte_reader.h"
#include "platform/settings.h"
#include "platform/sha256.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using test::Control;

class SetupPasswordTest : public test::ValuesTest {
 protected:
  static constexpr ifr::QuestionId kUser = 1, kAdmin = 2, kDriverOwn = 3;

  SetupPasswordTest() {
    Store(variable::kEngine, ByteVector(sizeof(EngineVariable)));
    // clang-format off
    Publish(Begin()
      .Password({kUser, kPasswords, 0}, 3, 20).End()
      .Password({kAdmin, kPasswords, 40}, 3, 20).End()
      .Password({kDriverOwn, kBuffer, 0}, 0, 8).End());
    // clang-format on
  }
};

TEST_F(SetupPasswordTest, StoredFormIsADigestOfTheUpperCasedText) {
  ASSERT_EQ(StorePassword(Control(kAdmin), u"Open sesame"), Status::Success);
  ByteVector digest(EngineVariable::kPasswordSize);
  Pbkdf2Sha256(ElementBytes(StringView{u"OPEN SESAME"}), ElementBytes(settings::kPasswordSalt),
               settings::kPasswordRounds, digest);
  EXPECT_EQ(ToVector(ReadEngineVariable()->admin_password), digest);
  EXPECT_TRUE(GetSetupPasswordState().admin);
  EXPECT_FALSE(GetSetupPasswordState().user);

  EXPECT_TRUE(VerifyPassword(Control(kAdmin), u"oPEN SESAME"));
  for (StringView wrong : {u"", u"Open sesam", u"Open sesame "})
    EXPECT_FALSE(VerifyPassword(Control(kAdmin), wrong));
  EXPECT_FALSE(VerifyPassword(Control(kUser), u"")) << "a password that is not set never matches";
}

TEST_F(SetupPasswordTest, PlainStoredFormIsAcceptedButNoLongerText) {
  const String longest(EngineVariable::kPasswordLength, u'A');
  EXPECT_EQ(WriteVariableValue(variable::kEngine, 0, ElementBytes(longest)), Status::Success);
  EXPECT_TRUE(VerifyPassword(Control(kUser), String(longest.size(), u'a')));
  EXPECT_FALSE(VerifyPassword(Control(kUser), longest + u'A'));
  EXPECT_EQ(StorePassword(Control(kUser), longest + u'A'), Status::BadBufferSize);
  EXPECT_FALSE(IsStringQuestionSet(Control(kAdmin)));
}

TEST_F(SetupPasswordTest, DigestThatStartsWithZeroCountsAsSet) {
  EXPECT_EQ(WriteVariableValue(variable::kEngine, 39, ByteVector{1}), Status::Success);
  EXPECT_TRUE(IsStringQuestionSet(Control(kUser)));
  EXPECT_EQ(StorePassword(Control(kUser), u""), Status::Success);
  EXPECT_FALSE(IsStringQuestionSet(Control(kUser)));
}

TEST_F(SetupPasswordTest, DriversKeepTheirsAsTyped) {
  EXPECT_EQ(StorePassword(Control(kDriverOwn), u"MixEd"), Status::Success);
  EXPECT_EQ(Ucs2Field(CopyCachedVariable(Control(kDriverOwn).variable)), u"MixEd");
  EXPECT_TRUE(VerifyPassword(Control(kDriverOwn), u"MixEd"));
  EXPECT_FALSE(VerifyPassword(Control(kDriverOwn), u"MIXED"));
}

}  // namespace
}  // namespace engine
