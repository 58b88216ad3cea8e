#pragma once
// Routes the screens' requests for interstitials and the banner to the network that has
// proved itself. The advertising networks are not in the game yet, so requests do nothing.

class MediatonControl {
public:
    static void ShowInterstitial() {}
};
