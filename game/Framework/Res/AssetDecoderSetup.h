// Registers the decoders of the engine's asset types that the stores cannot know themselves
// (audio clips), once; every loader calls it before its first load.
#pragma once

void RegisterAssetDecoders();
