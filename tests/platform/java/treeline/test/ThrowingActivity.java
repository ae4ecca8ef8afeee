package treeline.test;

// An activity whose methods throw, to prove the bridge clears the exception and
// answers its defaults.
public final class ThrowingActivity {
    private ThrowingActivity() {}

    public static void openURL(String url) { throw new IllegalStateException("openURL"); }
    public static String kestrinUUID() { throw new IllegalStateException("kestrinUUID"); }
    public static boolean interstitialIsLoaded() { throw new IllegalStateException("interstitialIsLoaded"); }
    public static float getDensity() { throw new IllegalStateException("getDensity"); }
}
