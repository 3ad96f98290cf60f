/*
 * Applies unlock and ad-removal grants to the shared SaveData record, looks objects up by name and
 * runs message toasts. The grants change the record in memory first and call SaveProgress()
 * afterwards, so the save is made with the change in place. ShowMessage hands its fades to the
 * app's Tweens system and returns before the toast has finished.
 */
#include "core/helper.hpp"

#include "ads/vela_ads_manager.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/scene/app.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {

// Tests the object before its children, so a parent wins over a descendant of the same name. A
// destroyed child is skipped together with its subtree.
GameObject* find_below(GameObject& g, const std::string& name) {
    if (g.name == name) return &g;
    for (const auto& c : g.children())
        if (!c->destroyed())
            if (GameObject* found = find_below(*c, name)) return found;
    return nullptr;
}

}  // namespace

void Helper::UnlockAllPlayers() {
    for (auto& p : SaveData::Instance().players) p.Locked = false;
    Vela_SaveLoad::SaveProgress();
}

void Helper::UnlockEverything() {
    SaveData& r = SaveData::Instance();
    r.megarampModeLevel = GameManager::totalMegaRamppLevelsCount();
    r.HardModeLevel = GameManager::totalHardLevelsCount();
    r.GtStuntsModeLevel = GameManager::totalGtStuntLevelsCount();
    r.ChallengeModeLevel = GameManager::totalChallegeLevelsCount();
    r.parkingModeLevel = GameManager::totalParkingLevelsCount();
    for (auto& p : r.players) p.Locked = false;
    r.RemoveAds = true;
    Vela_AdsManager::HideBanner();
    Vela_SaveLoad::SaveProgress();
}

void Helper::RemoveAds() {
    SaveData::Instance().RemoveAds = true;
    Vela_SaveLoad::SaveProgress();
    Vela_AdsManager::HideBanner();
}

bool Helper::isShowAdsNow() {
    const SaveData& r = SaveData::Instance();
    // One mode past level 3 is enough: levels 3, 3, 3, 3 give false and 4, 1, 1, 1 give true.
    // Parking progress does not count.
    return r.megarampModeLevel > 3 || r.ChallengeModeLevel > 3 || r.HardModeLevel > 3 || r.GtStuntsModeLevel > 3;
}

GameObject* Helper::FindChildByName(GameObject* parent, const std::string& name) {
    return parent ? find_below(*parent, name) : nullptr;
}

void Helper::ShowMessage(Text& messageUi, const std::string& msg, Color textClr, float stayDuration) {
    GameObject& go = messageUi.game_object();
    Tweens& tweens = go.app().system<Tweens>();
    // A toast shown again while one is on screen starts over instead of being cut short by the old fade-out.
    tweens.kill_tweens_of(go);
    messageUi.set_text(msg);
    go.set_active(true);
    // The alpha of `textClr` is dropped, since the fade runs from 0 to 1.
    messageUi.color = Color(textClr.r, textClr.g, textClr.b, 0.0f);

    // The tweens outlive this call, so they hold a handle and check it in case the text is
    // destroyed meanwhile.
    Handle<Text> text(&messageUi);
    auto get = [text] {
        const Text* t = text.get();
        return t ? t->color.a : 0.0f;
    };
    auto set = [text](const float& a) {
        if (Text* t = text.get()) t->color.a = a;
    };
    tweens.to<float>(go.handle(), get, set, 1.0f, 0.3f).on_complete([text, get, set, stayDuration] {
        Text* t = text.get();
        if (!t) return;
        // With a stayDuration of 2 the object is switched off after 0.3 + 2 + 0.3 = 2.6 s.
        t->app().system<Tweens>().to<float>(t->game_object().handle(), get, set, 0.0f, 0.3f).set_delay(stayDuration).on_complete([text] {
            if (Text* shown = text.get()) shown->game_object().set_active(false);
        });
    });
}

}  // namespace sy
