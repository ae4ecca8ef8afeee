package treeline.test;

// Stands in for the app's main activity: every static method of the activity
// contract records what it received (one line per call) and answers the results
// the test has set. Strings are recorded as their UTF-16 code units in hex, so
// the test sees exactly what the VM holds.
public final class RecordingActivity {
    private static final StringBuilder calls = new StringBuilder();
    private static boolean boolResult = false;
    private static float densityResult = 1.0f;
    private static String uuidResult = null;

    private RecordingActivity() {}

    public static void setResults(boolean b, float density, String uuid) {
        boolResult = b;
        densityResult = density;
        uuidResult = uuid;
    }

    public static String takeCalls() {
        String text = calls.toString();
        calls.setLength(0);
        return text;
    }

    private static String describe(Object value) {
        if (value == null) return "null";
        if (value instanceof String) {
            String s = (String) value;
            StringBuilder b = new StringBuilder("s:");
            for (int i = 0; i < s.length(); ++i) {
                if (i > 0) b.append(',');
                b.append(String.format("%04x", (int) s.charAt(i)));
            }
            return b.toString();
        }
        if (value instanceof Long) return "J:" + value;
        if (value instanceof Integer) return "I:" + value;
        return "?";
    }

    private static void record(String method, Object... args) {
        calls.append(method);
        for (Object a : args) calls.append('|').append(describe(a));
        calls.append('\n');
    }

    public static void openURL(String url) { record("openURL", url); }
    public static void share(String a, String b, String c) { record("share", a, b, c); }
    public static String kestrinUUID() { record("kestrinUUID"); return uuidResult; }

    public static void firebaseEventContentSelect(String a, String b) { record("firebaseEventContentSelect", a, b); }
    public static void firebaseEventLevel(long level, String name) { record("firebaseEventLevel", level, name); }
    public static void firebaseEventTutorialBegin() { record("firebaseEventTutorialBegin"); }
    public static void firebaseEventTutorialComplete() { record("firebaseEventTutorialComplete"); }
    public static void firebaseEventSpendCurrency(String a, String b, long n) { record("firebaseEventSpendCurrency", a, b, n); }

    public static void bannerLoad() { record("bannerLoad"); }
    public static void bannerSetVisible(int visible) { record("bannerSetVisible", visible); }

    public static void interstitialLoad() { record("interstitialLoad"); }
    public static boolean interstitialIsLoaded() { record("interstitialIsLoaded"); return boolResult; }
    public static boolean interstitialIsLoading() { record("interstitialIsLoading"); return boolResult; }
    public static void interstitialDisplay() { record("interstitialDisplay"); }
    public static boolean interstitialIsClose() { record("interstitialIsClose"); return boolResult; }

    public static void movieRewardLoad() { record("movieRewardLoad"); }
    public static boolean movieRewardIsLoaded() { record("movieRewardIsLoaded"); return boolResult; }
    public static boolean movieRewardIsLoading() { record("movieRewardIsLoading"); return boolResult; }
    public static void movieRewardDisplay() { record("movieRewardDisplay"); }
    public static boolean movieRewardIsClose() { record("movieRewardIsClose"); return boolResult; }
    public static boolean movieRewardIsReward() { record("movieRewardIsReward"); return boolResult; }

    public static void exitAdDisplay() { record("exitAdDisplay"); }
    public static void showConsentForm() { record("showConsentForm"); }
    public static boolean gdprIsEEArea() { record("gdprIsEEArea"); return boolResult; }
    public static float getDensity() { record("getDensity"); return densityResult; }
}
