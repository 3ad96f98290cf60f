/*
 * Turns an ad placement into the fixed text that the ad calls take as their placement and that the
 * pacing log lines print. The switch is the whole mapping and keeps no state.
 */
#include "ads/placeholder_name.hpp"

namespace sy {

// The result points at a string literal, so it stays valid for the whole run and the caller frees
// nothing.
const char* placement_name(PlaceholderName id) {
    switch (id) {
    case PlaceholderName::MainMenu: return "MainMenu";
    case PlaceholderName::ModeSelection: return "ModeSelection";
    case PlaceholderName::LevelSelection: return "LevelSelection";
    case PlaceholderName::PlayerSelection: return "PlayerSelection";
    case PlaceholderName::PlayerSelection2: return "PlayerSelection2";
    case PlaceholderName::LoadingScreen1: return "LoadingScreen1";
    case PlaceholderName::LoadingScreen2: return "LoadingScreen2";
    case PlaceholderName::Gameplay: return "Gameplay";
    case PlaceholderName::OnPause: return "OnPause";
    case PlaceholderName::OnComplete: return "OnComplete";
    case PlaceholderName::OnFailed: return "OnFailed";
    case PlaceholderName::onReward: return "onReward";
    case PlaceholderName::adaptiveBanner: return "adaptiveBanner";
    case PlaceholderName::MenuToPlayerSelectionLoading: return "MenuToPlayerSelectionLoading";
    case PlaceholderName::PlayerSelectionToLevelSelectionLoading: return "PlayerSelectionToLevelSelectionLoading";
    case PlaceholderName::LevelSelectionToCutSceneLoading: return "LevelSelectionToCutSceneLoading";
    case PlaceholderName::CutSceneToGamePlay: return "CutSceneToGamePlay";
    case PlaceholderName::ModeSelectionToLevelSelection: return "ModeSelectionToLevelSelection";
    case PlaceholderName::OnlyBanner: return "OnlyBanner";
    case PlaceholderName::AppOpenAd: return "AppOpenAd";
    case PlaceholderName::IsAdmob: return "IsAdmob";
    }
    // Without a default case a compiler can warn when a new enumerator is not listed above. A
    // number outside the enum, such as a cast 20, ends here.
    return "Placement";
}

}  // namespace sy
