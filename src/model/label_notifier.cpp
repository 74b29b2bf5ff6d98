#include "model/label_notifier.h"
