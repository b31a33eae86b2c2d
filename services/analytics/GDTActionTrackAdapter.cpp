/*
 * Alerts if attribution ids are configured, ignoring the check's answer.
 */
#include "services/analytics/GDTActionTrackAdapter.h"

#include "services/analytics/AnalyzeAsset.h"

void GDTActionTrackAdapter::Init() { AnalyzeAsset::CheckGDTAction(AnalyzeAsset::GetConfig()); }
