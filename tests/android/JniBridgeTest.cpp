/*
 * Tests the JNI bridge on a desktop JVM with fake Android classes, first by itself and then
 * through the share sheet built on it. The fakes write down their calls, and a test compares that
 * list as one text, so the order of the calls matters as much as their arguments. Static state
 * such as the activity and the SDK number belongs to the shared JVM and outlasts a test, which is
 * why the fixture sets it up and puts it back.
 */
#include <gtest/gtest.h>

#include "TestJvm.h"
#include "engine/android/AndroidShareSheet.h"

namespace {

using engine::AndroidBridgeError;
using engine::JavaValue;

class JniBridgeTest : public testing::Test {
  protected:
    void SetUp() override {
        testjvm::bridge().callStatic("com.tessaroll.game.TessarollActivity", "launch", {});
        testjvm::takeCalls();
    }
    void TearDown() override {
        testjvm::bridge().callStatic("com.tessaroll.game.TessarollActivity", "finish", {});
        // The sharing test lowers the SDK number to 23; left so, it would break the tests that
        // expect 33.
        testjvm::bridge().callStatic("android.os.Build$VERSION", "set", {int32_t{33}});
    }
    engine::JniBridge& bridge = testjvm::bridge();
};

TEST_F(JniBridgeTest, MakesObjectsReadsStaticFieldsAndCallsMethods) {
    EXPECT_EQ(bridge.getStatic("android.content.Intent", "ACTION_SEND").text(),
              "android.intent.action.SEND");
    EXPECT_EQ(bridge.getStatic("android.os.Build$VERSION", "SDK_INT").int32(), 33);
    engine::JavaObject intent = bridge.newObject("android.content.Intent", {});
    ASSERT_TRUE(intent);
    // A method returning its object gives a handle; a text argument goes to the String overload,
    // an object argument to the overload its class fits.
    EXPECT_TRUE(bridge.call(intent, "setAction", {"x"}).object());
    engine::JavaObject uri =
        bridge.callStatic("android.net.Uri", "parse", {"file:///a b"}).object();
    bridge.call(intent, "putExtra", {"k", uri});
    // The accented letter takes more than one byte in UTF-8, so it shows that text survives the
    // way into Java and back.
    bridge.call(intent, "putExtra", {"k", "text é"});
    bridge.call(intent, "addFlags", {int32_t{1}});
    EXPECT_EQ(bridge.call(uri, "toString", {}).text(), "file:///a b");
    // Reading static fields and calling toString leave no entry, so the list holds just the calls
    // that the fakes record.
    EXPECT_EQ(testjvm::takeCalls(),
              "new Intent\nsetAction x\nUri.parse file:///a b\nputExtra k file:///a b\n"
              "putExtra k text é\naddFlags 1");
}

TEST_F(JniBridgeTest, ReportsTheCurrentActivityAndItsAbsence) {
    EXPECT_TRUE(bridge.currentActivity());
    bridge.callStatic("com.tessaroll.game.TessarollActivity", "finish", {});
    EXPECT_FALSE(bridge.currentActivity());
    // The bridge used off the phone answers in the same way, so callers can treat both cases
    // alike.
    EXPECT_FALSE(engine::NoAndroidBridge().currentActivity());
}

TEST_F(JniBridgeTest, FailuresNameWhatWasAskedAndTheJavaException) {
    // Each case pairs a failing call with a part of the message it must give. They cover a missing
    // class, a missing field, an argument count without an overload, an exception thrown by Java
    // code and a call on null.
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { bridge.newObject("no.such.Thing", {}); }, "no class no.such.Thing"},
        {[&] { bridge.getStatic("android.content.Intent", "NOPE"); }, "NoSuchFieldException"},
        {[&] { bridge.callStatic("android.content.Intent", "createChooser", {"a"}); },
         "no method android.content.Intent.createChooser for these 1 arguments"},
        {[&] { bridge.newObject("java.lang.Integer", {"not a number"}); }, "NumberFormatException"},
        {[&] { bridge.call(nullptr, "toString", {}); }, "toString called on null"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached when the call did not throw. It marks the test as failed but lets the loop
            // go on, so the remaining cases are still tried.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const AndroidBridgeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(JniBridgeTest, SharesAPictureInEightStepsWithAContentAddressOnNewerPhones) {
    // The authority given here has to come back in getUriForFile and in the content address.
    engine::AndroidShareSheet sheet(bridge, "com.tessaroll.game.fileprovider");
    sheet.share({"", "Can you beat my score?", "Share your new score!",
                 "/data/files/screenshot.png", "image/png"});
    EXPECT_EQ(testjvm::takeCalls(),
              "new Intent\n"
              "setAction android.intent.action.SEND\n"
              "getUriForFile com.tessaroll.game.fileprovider /data/files/screenshot.png\n"
              "putExtra android.intent.extra.STREAM "
              "content://com.tessaroll.game.fileprovider/files/screenshot.png\n"
              "addFlags 1\n"
              "putExtra android.intent.extra.TEXT Can you beat my score?\n"
              "setType image/png\n"
              "createChooser intent Share your new score!\n"
              "startActivity chooser");

    // From Android 7 (SDK 24) an app may not hand a file address to another app, hence the content
    // address and the flag above. At 23 the plain file address is expected and addFlags is gone.
    bridge.callStatic("android.os.Build$VERSION", "set", {int32_t{23}});
    sheet.share({"", "Can you beat my score?", "Share your new score!",
                 "/data/files/screenshot.png", "image/png"});
    EXPECT_EQ(testjvm::takeCalls(),
              "new Intent\n"
              "setAction android.intent.action.SEND\n"
              "Uri.parse file:///data/files/screenshot.png\n"
              "putExtra android.intent.extra.STREAM file:///data/files/screenshot.png\n"
              "putExtra android.intent.extra.TEXT Can you beat my score?\n"
              "setType image/png\n"
              "createChooser intent Share your new score!\n"
              "startActivity chooser");
}

TEST_F(JniBridgeTest, SharesATextWithItsSubjectAndNoFile) {
    engine::AndroidShareSheet sheet(bridge, "authority");
    // With no picture there is no STREAM extra and the type becomes text/plain; the subject,
    // absent from the picture shares, now has its own extra.
    sheet.share({"Tessaroll", "Play it", "Tessaroll", "", ""});
    EXPECT_EQ(testjvm::takeCalls(),
              "new Intent\nsetAction android.intent.action.SEND\n"
              "putExtra android.intent.extra.SUBJECT Tessaroll\n"
              "putExtra android.intent.extra.TEXT Play it\nsetType text/plain\n"
              "createChooser intent Tessaroll\nstartActivity chooser");
}

TEST_F(JniBridgeTest, WithoutAnActivityNothingIsShared) {
    bridge.callStatic("com.tessaroll.game.TessarollActivity", "finish", {});
    engine::AndroidShareSheet sheet(bridge, "authority");
    sheet.share({"", "t", "x", "/f.png", "image/png"});
    // Not even "new Intent" is recorded, so the sheet has to look for the activity before it
    // builds anything.
    EXPECT_EQ(testjvm::takeCalls(), "");
}

}  // namespace
