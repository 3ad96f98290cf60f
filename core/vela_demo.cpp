/*
 * Each method passes its call straight to the shared GameManager instance, so this component keeps
 * no session state itself.
 */
#include "core/vela_demo.hpp"

#include "core/game_manager.hpp"

namespace sy {

void VelaDemo::TaskComplete() { GameManager::Instance().TaskComplete(); }
void VelaDemo::GameLoose(int reasonIndex) { GameManager::Instance().GameLoose(reasonIndex); }
void VelaDemo::PauseTimer() { GameManager::Instance().PauseTimer(); }
void VelaDemo::ResumeTimer() { GameManager::Instance().ResumeTimer(); }

}  // namespace sy
