package treeline.test;

// An activity that offers none of the contract's methods except one with the
// wrong signature, so every lookup fails.
public final class BareActivity {
    private BareActivity() {}

    public static void openURL(int notAString) {}
}
