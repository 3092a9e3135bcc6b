// Natives of com.quorvane.jvmtest.BridgeProbe: reach the bridge, the device facades and
// the platform fronts of the already loaded libvexo.so from Java, and record every bridge
// crossing.

#include <jni.h>

#include <string>
#include <vector>

#include <json/writer.h>

#include "Classes/platform/AlertMgr.h"
#include "Classes/platform/AlertResult.h"
#include "Classes/platform/CCWebView.h"
#include "Classes/platform/DeviceMgr.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/Facebook.h"
#include "Classes/platform/GAIManager.h"
#include "Classes/platform/HostBridge.h"
#include "Classes/platform/JniHostBridge.h"
#include "Classes/platform/JniText.h"
#include "Classes/platform/PlayParameterRecord.h"
#include "Classes/platform/Player.h"
#include "Classes/platform/PushNotification.h"
#include "Classes/platform/WebtrendsJNI.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/RefPtr.h"

namespace {

// Lets Java test code drive the native library and read back what happened. A call turns its Java
// strings into UTF-8, goes through HostBridge or a platform front, and hands back a plain Java
// value. Outcomes that arrive through callbacks collect in process-wide statics: bridge crossings,
// alert answers and web view callbacks as text lines, player-gone answers as a count. The take
// functions swap a list with an empty one, so reading it also clears it. Crossings are written
// down only after startRecording, alert answers only after observeAlert for their name, and
// webViewDrive returns at once unless webViewCreate has made a view.
std::vector<std::string>& recorded() {
    static std::vector<std::string> lines;
    return lines;
}

// Turns a record into one text line: direction, class, method and signature, arguments as a JSON
// array, then the lookup result. Class a/B, method c, signature (I)V and one argument whose JSON
// is 5 give the direction name followed by "a/B.c(I)V [5] found".
std::string line(const HostCallRecord& record) {
    Json::Value args(Json::arrayValue);
    for (const HostValue& arg : record.args) args.append(arg.toJson());
    Json::StreamWriterBuilder builder;
    // An empty indentation makes the writer put the whole array on one line, which keeps one
    // record to one line.
    builder["indentation"] = "";
    return std::string(HostCallRecord::directionName(record.direction)) + " " + record.classPath + "." +
           record.method + record.signature + " " + Json::writeString(builder, args) + " " +
           (record.found ? "found" : "missing");
}

jstring java(JNIEnv* env, const std::string& text) { return JniText::toJava(env, text); }
std::string text(JNIEnv* env, jstring value) { return JniText::toUtf8(env, value); }

// The method named by Java strings; the texts live as long as the struct.
struct Method {
    std::string classPath, name, signature;
    Method(JNIEnv* env, jstring cls, jstring method, jstring sig)
        : classPath(text(env, cls)), name(text(env, method)), signature(text(env, sig)) {}
    // Passes pointers into the struct's own strings, so callers keep a named Method in scope until
    // the bridge call has returned.
    HostMethod get() const { return HostMethod{classPath.c_str(), name.c_str(), signature.c_str()}; }
};

// The target of the player-gone answer; counts its calls beyond its own life.
int s_playerGoneCalls = 0;
class GoneTarget : public stage::Ref {
public:
    void onGone() { ++s_playerGoneCalls; }
};
// Empty until requestPlayerGone fills it. Being static, it keeps the target alive after that
// native function has returned to Java.
stage::RefPtr<GoneTarget>& goneTarget() {
    static stage::RefPtr<GoneTarget> target;
    return target;
}

// The web view under test and the delegate that writes down its callbacks.
class ProbeDelegate : public CCWebViewDelegate {
public:
    // Writes down the request and answers false for every url. Url "u" with type 5 becomes "should
    // u 5".
    bool shouldStartLoadWithRequest(CCWebView*, const std::string& url, int type) override {
        calls.push_back("should " + url + " " + std::to_string(type));
        return false;
    }
    void webViewDidStartLoad(CCWebView*) override { calls.push_back("start"); }
    void webViewDidFinishLoad(CCWebView*) override { calls.push_back("finish"); }
    // The unusual spelling has to match the base class, because override turns a mismatch into a
    // compile error. Code -2 with message "x" becomes "fail -2 x".
    void webViewDidSFailLoadWithError(CCWebView*, int code, const std::string& message) override {
        calls.push_back("fail " + std::to_string(code) + " " + message);
    }
    // Lines in the order the callbacks came. They stay here across views until takeWebViewCalls
    // empties the list.
    std::vector<std::string> calls;
};
// One delegate serves each view that listens. Its address stays valid for the life of the process,
// so a view may hold the plain pointer.
ProbeDelegate& delegate() {
    static ProbeDelegate d;
    return d;
}
stage::RefPtr<CCWebView>& webView() {
    static stage::RefPtr<CCWebView> view;
    return view;
}

// Alert answers seen by the probe's observer, as "name:index".
std::vector<std::string>& alertAnswers() {
    static std::vector<std::string> answers;
    return answers;
}

// Builds a Java String array in the order of the lines. An empty list gives an array of length
// zero, not null.
jobjectArray javaStrings(JNIEnv* env, const std::vector<std::string>& lines) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    // NewObjectArray returns null with an exception pending when it fails; the loop is then
    // skipped and that null goes back to Java.
    for (size_t i = 0; out && i < lines.size(); ++i) {
        jstring item = JniText::toJava(env, lines[i]);
        env->SetObjectArrayElement(out, static_cast<jsize>(i), item);
        // Local references otherwise last until the native call returns, so a long list could fill
        // the local reference table.
        env->DeleteLocalRef(item);
    }
    return out;
}

}  // namespace

extern "C" {

// Keeps the VM from running libvexo.so's own JNI_OnLoad again through this library.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_4; }

JNIEXPORT jboolean JNICALL Java_com_quorvane_jvmtest_BridgeProbe_usesJniBridge(JNIEnv*, jclass) {
    // Casting the address instead of the reference makes another kind of bridge yield null rather
    // than throw std::bad_cast.
    return dynamic_cast<JniHostBridge*>(&HostBridge::current()) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_quorvane_jvmtest_BridgeProbe_startRecording(JNIEnv*, jclass) {
    // The record becomes text inside the callback, so the list holds nothing that refers to the
    // record afterwards.
    HostBridge::setObserver([](const HostCallRecord& record) { recorded().push_back(line(record)); });
}

JNIEXPORT jobjectArray JNICALL Java_com_quorvane_jvmtest_BridgeProbe_takeRecords(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    // The swap comes before the conversion, so the shared list is empty even if the Java array
    // cannot be built.
    lines.swap(recorded());
    return javaStrings(env, lines);
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_callString(JNIEnv* env, jclass, jstring cls,
                                                                          jstring method, jstring sig, jstring arg,
                                                                          jstring fallback) {
    Method m(env, cls, method, sig);
    HostBridge::Args args;
    // A null arg means a call without arguments, as a signature starting with "()" needs. An empty
    // string still counts as one argument.
    if (arg) args.push_back(text(env, arg));
    return java(env, HostBridge::current().callString(m.get(), args, text(env, fallback)));
}

JNIEXPORT jint JNICALL Java_com_quorvane_jvmtest_BridgeProbe_callInt(JNIEnv* env, jclass, jstring cls,
                                                                    jstring method, jstring sig, jint arg,
                                                                    jint fallback) {
    Method m(env, cls, method, sig);
    // The list holds exactly one int, so sig has to describe a method that takes one, such as
    // (I)I.
    return HostBridge::current().callInt(m.get(), {static_cast<int>(arg)}, fallback);
}

JNIEXPORT jfloat JNICALL Java_com_quorvane_jvmtest_BridgeProbe_callFloat(JNIEnv* env, jclass, jstring cls,
                                                                        jstring method, jstring sig, jfloat arg,
                                                                        jfloat fallback) {
    Method m(env, cls, method, sig);
    // As in callInt, one argument is passed, here a float, so a fitting signature is (F)F.
    return HostBridge::current().callFloat(m.get(), {static_cast<float>(arg)}, fallback);
}

// Copies the Java array into a vector, sends it as a single array argument and copies the answer
// into a new Java array.
JNIEXPORT jintArray JNICALL Java_com_quorvane_jvmtest_BridgeProbe_callIntArray(JNIEnv* env, jclass, jstring cls,
                                                                              jstring method, jstring sig,
                                                                              jintArray arg) {
    Method m(env, cls, method, sig);
    // A null array is treated as an empty one, since GetArrayLength must not be given null.
    std::vector<jint> in(arg ? static_cast<size_t>(env->GetArrayLength(arg)) : 0);
    if (!in.empty()) env->GetIntArrayRegion(arg, 0, static_cast<jsize>(in.size()), in.data());
    // The vector is rebuilt from iterators because jint and int need not be the same type on every
    // platform.
    auto result = HostBridge::current().tryCall(m.get(), {std::vector<int>(in.begin(), in.end())});
    // Null tells Java that the call gave no result, which differs from a result that is an empty
    // array.
    if (!result) return nullptr;
    // This reference points into result, which therefore has to stay in scope until the values are
    // copied.
    const std::vector<int>& values = result->asIntArray();
    std::vector<jint> out(values.begin(), values.end());
    jintArray array = env->NewIntArray(static_cast<jsize>(out.size()));
    // A failed NewIntArray leaves array null with an exception pending, and writing to it must
    // then be avoided.
    if (array && !out.empty()) env->SetIntArrayRegion(array, 0, static_cast<jsize>(out.size()), out.data());
    return array;
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_utf8Hex(JNIEnv* env, jclass, jstring value) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // Reading bytes as unsigned keeps values from 0x80 up positive, so the shift gives an index
    // from 0 to 15. Byte 0xC3 is 195: 195 >> 4 is 12, "c", and 195 & 15 is 3, "3".
    for (unsigned char c : text(env, value)) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return java(env, hex);
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_userAgent(JNIEnv* env, jclass) {
    return java(env, FDeviceInfo::GetUserAgent());
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_macAddress(JNIEnv* env, jclass) {
    return java(env, FDeviceInfo::GetMacAddress());
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_appVersion(JNIEnv* env, jclass) {
    return java(env, FDeviceInfo::GetAppVersion());
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_deviceName(JNIEnv* env, jclass) {
    return java(env, FDeviceInfo::GetDeviceName());
}

JNIEXPORT jboolean JNICALL Java_com_quorvane_jvmtest_BridgeProbe_isTablet(JNIEnv*, jclass) {
    return FDeviceInfo::IsTablet() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_releaseVer(JNIEnv* env, jclass) {
    std::optional<std::string> name = DeviceMgr::getReleaseVer();
    // An absent value becomes null, so Java can tell it from an empty string.
    return name ? java(env, *name) : nullptr;
}

JNIEXPORT jint JNICALL Java_com_quorvane_jvmtest_BridgeProbe_buildVer(JNIEnv*, jclass) {
    return DeviceMgr::getBuildVer();
}

// -- Platform fronts ------------------------------------------------------------------

JNIEXPORT jboolean JNICALL Java_com_quorvane_jvmtest_BridgeProbe_playSampleRecord(JNIEnv* env, jclass,
                                                                                 jstring name) {
    Player* player = Player::GetSingleton();
    if (!player) return JNI_FALSE;
    PlayParameterRecord record = PlayParameterRecord::live();
    // The same id and name go into both setters, so the channel being played also appears in the
    // channel list, there with a single entry of two times and a title text.
    record.setChannel("ch1", text(env, name)).setChannels({{"ch1", text(env, name), {{"06:00:00", "07:00:00", "news"}}}});
    player->doPlay(record.toStyledString());
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_quorvane_jvmtest_BridgeProbe_setPlayerViewVisible(JNIEnv*, jclass,
                                                                                 jboolean visible) {
    // Without a player the request is dropped silently, unlike playSampleRecord, which reports it.
    if (Player* player = Player::GetSingleton()) player->setPlayerViewVisible(visible == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_quorvane_jvmtest_BridgeProbe_requestPlayerGone(JNIEnv*, jclass) {
    // The new object brings one reference and the RefPtr adds its own, so the release below takes
    // the count from 2 to 1. A repeated request replaces the target held before.
    goneTarget().reset(new GoneTarget());
    goneTarget()->release();  // the RefPtr keeps the only reference
    setPlayerGoneInAndroid(goneTarget().get(), &GoneTarget::onGone);
}

JNIEXPORT void JNICALL Java_com_quorvane_jvmtest_BridgeProbe_dropPlayerGoneTarget(JNIEnv*, jclass) {
    // Gives up the holder's reference but leaves the counter alone, so playerGoneCalls can still
    // be read afterwards.
    goneTarget().reset();
}

JNIEXPORT jint JNICALL Java_com_quorvane_jvmtest_BridgeProbe_playerGoneCalls(JNIEnv*, jclass) {
    // Nothing sets this total back to zero, so a caller compares the values before and after an
    // action.
    return s_playerGoneCalls;
}

JNIEXPORT jboolean JNICALL Java_com_quorvane_jvmtest_BridgeProbe_analyticsAll(JNIEnv*, jclass) {
    GAIManager* gai = GAIManager::GetSingleton();
    // Without the manager the Webtrends calls below are skipped too, although they do not use it.
    if (!gai) return JNI_FALSE;
    gai->AddTrackEvent("UA-1", "cat", "act", "lab", 7);
    gai->AddTrackView("UA-1", "screen");
    gai->AddTrackTiming("UA-1", "load", 1500, "epg", "day");
    gai->AddTrackException("UA-1", true, "boom");
    gai->SetSessionStart("UA-1", true);
    gai->SetSessionTimeout("UA-1", 30);
    // Each argument within a call has its own text, so swapped arguments can be told apart.
    WebtrendsOnScreenViewJNI("s1", "s2", "s3");
    WebtrendsOnButtonClickJNI("b1", "b2", "b3", "b4", "b5", "b6");
    WebtrendsOnMemberDataJNI("m1", "m2", "m3", "m4", "m5", "m6", "m7");
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_quorvane_jvmtest_BridgeProbe_pushChangeGroupCode(JNIEnv* env, jclass, jstring group,
                                                                                jstring opt) {
    PushNotification::ChangeGroupCode(text(env, group), text(env, opt));
}

JNIEXPORT jstring JNICALL Java_com_quorvane_jvmtest_BridgeProbe_pushDeviceToken(JNIEnv* env, jclass) {
    return java(env, PushNotification::LoadDeviceToken());
}

JNIEXPORT jboolean JNICALL Java_com_quorvane_jvmtest_BridgeProbe_share(JNIEnv* env, jclass, jstring t1, jstring t2,
                                                                      jstring t3, jstring t4, jstring t5,
                                                                      jstring t6) {
    Facebook* facebook = Facebook::GetSingleton();
    // False means nothing was passed on. True says only that doFaceBook was called, not how the
    // sharing ended.
    if (!facebook) return JNI_FALSE;
    facebook->doFaceBook(text(env, t1), text(env, t2), text(env, t3), text(env, t4), text(env, t5), text(env, t6));
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_quorvane_jvmtest_BridgeProbe_showAlert(JNIEnv* env, jclass, jstring title,
                                                                      jstring message, jstring third,
                                                                      jobjectArray buttons) {
    std::vector<std::string> texts;
    // A null array counts as zero buttons, so the alert gets an empty list of texts.
    jsize n = buttons ? env->GetArrayLength(buttons) : 0;
    for (jsize i = 0; i < n; ++i) {
        // The cast is unchecked, so the Java side must declare the parameter as an array of
        // String.
        auto item = static_cast<jstring>(env->GetObjectArrayElement(buttons, i));
        texts.push_back(text(env, item));
        env->DeleteLocalRef(item);
    }
    AlertMgr::shared()->showAlert(text(env, title), text(env, message), text(env, third), texts);
}

JNIEXPORT void JNICALL Java_com_quorvane_jvmtest_BridgeProbe_observeAlert(JNIEnv* env, jclass, jstring name) {
    stage::NotificationCenter::getInstance().addObserver(nullptr, text(env, name), [](stage::Ref* object) {
        // A null object or one of another type fails the cast and is ignored. Name "quit" with
        // index 1 is stored as "quit:1".
        if (auto* result = dynamic_cast<AlertResult*>(object)) {
            alertAnswers().push_back(result->getName() + ":" + std::to_string(result->getButtonIndex()));
        }
    });
}

JNIEXPORT jobjectArray JNICALL Java_com_quorvane_jvmtest_BridgeProbe_takeAlertAnswers(JNIEnv* env, jclass) {
    std::vector<std::string> answers;
    answers.swap(alertAnswers());
    return javaStrings(env, answers);
}

JNIEXPORT jboolean JNICALL Java_com_quorvane_jvmtest_BridgeProbe_webViewCreate(JNIEnv*, jclass, jint x, jint y,
                                                                              jint w, jint h, jboolean listen) {
    // Replaces a view from an earlier call, giving up the reference to it. The coordinates become
    // floats for the rectangle.
    webView().reset(CCWebView::create(stage::Rect(float(x), float(y), float(w), float(h)), false));
    if (!webView()) return JNI_FALSE;
    // Without listen this function sets no delegate, so the view adds no lines to the delegate's
    // list.
    if (listen == JNI_TRUE) webView()->setDelegate(&delegate());
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_quorvane_jvmtest_BridgeProbe_webViewDrive(JNIEnv* env, jclass, jstring url,
                                                                         jstring agent) {
    CCWebView* view = webView().get();
    if (!view) return;
    // Geometry and visibility are set before the two loads, and cookies are cleared last, so the
    // resulting calls have a fixed order to compare against.
    view->setAnchorPoint(stage::Point(0.5f, 0.5f));
    view->setPosition(stage::Point(30, 40));
    view->setContentSize(stage::Size(200, 100));
    view->setVisible(false);
    view->loadRequest(text(env, url));
    // The temporary strings live until the end of this statement, so their pointers are valid only
    // during the call.
    view->loadRequestWithUserAgent(text(env, url).c_str(), text(env, agent).c_str());
    view->clearAllCookies();
}

JNIEXPORT void JNICALL Java_com_quorvane_jvmtest_BridgeProbe_webViewDestroy(JNIEnv*, jclass) {
    // The static reference goes first. The drain then releases everything waiting in that pool,
    // not just the view.
    webView().reset();
    // The pool's reference from create() goes too, as at the end of a frame.
    stage::AutoreleasePool::getInstance().drain();
}

JNIEXPORT jobjectArray JNICALL Java_com_quorvane_jvmtest_BridgeProbe_takeWebViewCalls(JNIEnv* env, jclass) {
    std::vector<std::string> calls;
    // Only the list is swapped out; the delegate stays in place, so a live view can go on
    // reporting to it.
    calls.swap(delegate().calls);
    return javaStrings(env, calls);
}

}  // extern "C"
