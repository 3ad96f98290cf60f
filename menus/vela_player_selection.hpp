#pragma once
// The garage: the vehicles one at a time on a turning display stand, with name, three performance bars, a
// star rating and the price or the career level that unlocks them. Locked vehicles are bought with coins;
// play stores the choice in the session and opens the level grid (free mode: the driving scene at once).
// Lock states are kept in the save record's vehicle list, in vehicle order.
#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/event_list.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class Button;
class Image;
class Text;
class SaveData;
struct AsyncLoad;

struct PlayerAttributes {
    std::string Name;
    std::string Info;
    Handle<GameObject> PlayerObject;
    int Speed = 0;         // bar fill Speed / 500
    int Handling = 0;      // bar fill Handling / 360
    int Acceleration = 0;  // bar fill Acceleration / 360
    int starsNbr = 0;
    bool Locked = false;
    int cashPrice = 0;
    int LevelRequired = 0;  // > 0: unlocked exactly while megarampModeLevel >= this
    static void describe(Describer<PlayerAttributes, PlayerAttributes>& d);
};

struct Selection_Elements {
    Handle<GameObject> LoadingScreen;
    Handle<Image> FillBar;
    Handle<Image> lockedIndicator;
    Handle<Text> availableCashText;
    Handle<GameObject> priceTag;  // with a text below it
    Handle<Text> nameText;
    Handle<Image> Speed_Bar, Handling_Bar, Acceleration_Bar;
    Handle<Text> InfoText;
    std::vector<Handle<GameObject>> stars;
    Handle<Button> PlayLevelsBtn, NextBtn, PrevBtn, buyBtn, customizeBtn;
    static void describe(Describer<Selection_Elements, Selection_Elements>& d);
};

class Vela_PlayerSelection : public Behaviour {
public:
    Scenes PreviousScene = Scenes::MainMenu;
    Scenes NextScene = Scenes::LevelSelection;
    Handle<GameObject> bgMusic;
    Selection_Elements Selection_UI;
    std::vector<PlayerAttributes> Players;
    Handle<GameObject> vehicleDropPosition;
    std::shared_ptr<AsyncLoad> async;
    int current = 0;
    SaveData* DataBaseInstance = nullptr;
    EventList onSelectionChanged;

    // This build's own configuration.
    bool useVehicleCatalog = true;  // fill Players (and their models) from the vehicle catalog when empty
    Handle<Text> messageText;       // "coming soon" toast for driving scenes not in this build yet
    std::string rateUsUrl = "https://play.google.com/store/apps/details?id=com.stuntyard.game";

    static void describe(Describe<Vela_PlayerSelection>& d);
    void start() override;

    void Previous();
    void Next();
    void Play();
    void BuyCurrentPlayerWithCashPrice();
    void SelectCareerMode();
    void SelectGtStuntsMode();
    void SelectchallengeMode();
    void SelectHardMode();
    void SelectParkingMode();
    void SelectTimeTrialMode();
    void SelectFreeMode();
    // Opens the track builder (scene "TrackEditor") with the car on the stand.
    void OpenTrackBuilder();
    void BackBtn();
    void RateUs();
    void OpenUrl(const std::string& url);
    void UpdateCoins();
    void UpdateUI();
    void LocalSavePlayersData();

private:
    // True (with a toast) when the vehicle on the stand is locked and no test drive lends another: then
    // neither play nor a mode button may act, and the mode stays as it was.
    bool refuse_locked();
    Routine StartSequence();
    Routine LoadScene(std::string name);
    void fill_from_catalog();
    bool loading_ = false;
};

}  // namespace sy
