/*
 * Builds the exception message, with sender id 0 for a null stage.
 */
#include "StageMessages.h"

ExceptionMessage::ExceptionMessage(Thread::StartResult thread, IRunnable* stage)
    : Message(stage != nullptr ? stage->get_id() : 0, false), thread_(thread), stage_(stage) {}
