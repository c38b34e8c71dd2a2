#ifndef VEK_FOUNDATION_CONTAINERS_H
#define VEK_FOUNDATION_CONTAINERS_H

// The system's containers, pointers and typed values in one include.
#include "foundation/Algorithm.h"
#include "foundation/Any.h"
#include "foundation/Cloneable.h"
#include "foundation/CompoundList.h"
#include "foundation/Convertible.h"
#include "foundation/CopyPtr.h"
#include "foundation/Less.h"
#include "foundation/List.h"
#include "foundation/Map.h"
#include "foundation/Pair.h"
#include "foundation/Set.h"
#include "foundation/SharedPtr.h"
#include "foundation/Stack.h"
#include "foundation/Vector.h"

#endif
