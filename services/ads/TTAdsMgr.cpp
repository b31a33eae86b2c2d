/*
 * Turns the network's string callbacks into log warnings, a ready flag and game-wide events; only
 * the two logging handlers use the message text.
 */
#include "services/ads/TTAdsMgr.h"

#include "engine/core/Debug.h"
#include "foundation/core/EventCenter.h"

using K_SDK::EventCenter;
using K_SDK::EventCenterName;

void TTAdsMgr::TTCallBack(const std::string& msg) { engine::Debug::LogWarning(msg); }
void TTAdsMgr::LogCallBack(const std::string& msg) { engine::Debug::LogWarning(msg); }
void TTAdsMgr::InitCallBack(const std::string&) { IsInitOk = true; }
void TTAdsMgr::InterstitialClose(const std::string&) { EventCenter::SendEvent(EventCenterName::InterstitialClose); }
// Closing and earning are separate events, so a RewardClose alone is no proof of a reward.
void TTAdsMgr::RewardClose(const std::string&) { EventCenter::SendEvent(EventCenterName::RewardClose); }
void TTAdsMgr::RewardCallBack(const std::string&) { EventCenter::SendEvent(EventCenterName::RewardComplete); }
