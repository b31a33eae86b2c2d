/*
 * Starts the network by keeping the shared adapter that MaxSdkAdapter::Create makes or returns.
 */
#include "services/ads/MaxAdSdk.h"

#include "services/ads/MaxSdkAdapter.h"

void MaxAdSdk::Init() { m_IAd = MaxSdkAdapter::Create(); }
