// script: the tuning values and the script that fills them.
//
// The typed parameter store by namespace, the script reader (prepared lines and the block
// grammar), the loader that fills the parameter store and the sync data it is given, hands the
// other blocks to the folders that registered for them and returns the config block and the
// parse errors (ScriptLoadResult) and, when asked (ScriptLoadOptions), where each value in force
// stands in the file (ValueSite, BlockSite), and the script dump. Depends on core, core/math and
// sync (the timing data it fills).
#pragma once

#include "script/BlendFactors.h"
#include "script/BlockSite.h"
#include "script/ParamNamespace.h"
#include "script/ParamType.h"
#include "script/ParamValue.h"
#include "script/Params.h"
#include "script/RawSpan.h"
#include "script/ScriptConfig.h"
#include "script/ScriptDump.h"
#include "script/ScriptLoadOptions.h"
#include "script/ScriptLoadResult.h"
#include "script/ScriptLoader.h"
#include "script/ScriptReader.h"
#include "script/ValueSite.h"
