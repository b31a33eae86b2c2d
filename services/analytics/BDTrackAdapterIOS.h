#pragma once

// The iOS side of the attribution service; switched off in this edition.
class BDTrackAdapterIOS {};
