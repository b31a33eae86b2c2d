#include "services/ads/M4399Ads.h"
