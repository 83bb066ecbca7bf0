/*
 * Defines the two module-wide buffers that the header declares, with static storage.
 */
#include "ui/definition_text.h"

char DefinitionText[DefinitionTextCapacity];
char DefinitionSections[DefinitionSectionCount][DefinitionSectionCapacity];
