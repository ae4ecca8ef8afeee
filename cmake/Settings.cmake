# Build settings: addresses and keys the game is configured with. Each one can be
# overridden at configure time (-DNAME=value); the game also accepts a run-time
# override where its help text says so.
set(TREELINE_RANKING_URL "http://127.0.0.1:8787" CACHE STRING "Base address of the ranking service")
set(TREELINE_HOUSE_AD_URL "https://ads.treeline.invalid" CACHE STRING "Base address of the house-ad server")
set(TREELINE_MAKER_URL "https://treeline.invalid" CACHE STRING "Root of the maker's web site")
# The maker's pages on three social networks, opened by the maker panel's three small
# buttons (left to right at x 24, 74, 124: pages A, C, B).
set(TREELINE_SOCIAL_PAGE_A "https://treeline.invalid/social/a" CACHE STRING "The maker's first social-network page")
set(TREELINE_SOCIAL_PAGE_B "https://treeline.invalid/social/b" CACHE STRING "The maker's second social-network page")
set(TREELINE_SOCIAL_PAGE_C "https://treeline.invalid/social/c" CACHE STRING "The maker's third social-network page")
set(TREELINE_STORE_URL "https://treeline.invalid/store" CACHE STRING "Store review page")
set(TREELINE_PRIVACY_URL "https://treeline.invalid/privacy" CACHE STRING "Privacy policy page")
set(TREELINE_ACTIVITY_CLASS "jp/treeline/game/AppActivity" CACHE STRING "Fully qualified name of the Android main activity class")
set(TREELINE_SUBMIT_KEY_OFFSET "7310" CACHE STRING "Integer added to a result before its submit key is made; the ranking service must use the same")
# The key the save files are enciphered with. Files written under one key can only
# be read with the same key, so a release keeps the key of the releases before it.
set(TREELINE_SAVE_KEY "qwplmkz3r7tbv2nhx8cgu5dyej9swa4o1fklr6pzm0tbqh7xn2cwv5gjd8ysu3ea9"
    CACHE STRING "Blowfish key of the save files (lower-case letters and digits)")
