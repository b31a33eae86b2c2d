#include "services/ads/EngineAdMgr.h"
