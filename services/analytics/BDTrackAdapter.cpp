/*
 * Runs the configuration check and ignores its answer; the alert is the only effect.
 */
#include "services/analytics/BDTrackAdapter.h"

#include "services/analytics/AnalyzeAsset.h"

void BDTrackAdapter::Init() { AnalyzeAsset::CheckBDAction(AnalyzeAsset::GetConfig()); }
