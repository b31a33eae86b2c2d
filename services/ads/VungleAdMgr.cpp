#include "services/ads/VungleAdMgr.h"
