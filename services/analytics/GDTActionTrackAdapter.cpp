/*
 * Runs the shared configuration check, dropping its answer, and prints a double in stream format:
 * 5.0 becomes "5".
 */
#include "services/analytics/GDTActionTrackAdapter.h"

#include <sstream>

#include "services/analytics/AnalyzeAsset.h"

void GDTActionTrackAdapter::Init() { AnalyzeAsset::CheckGDTAction(AnalyzeAsset::GetConfig()); }

std::string GDTActionTrackAdapter::ValueText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
