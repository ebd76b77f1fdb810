#include "editing/PlisterTool.h"

#include "editing/PlisterCommands.h"

PlisterTool::PlisterTool(Runner run, BatchRunner batch) : m_run(std::move(run)), m_batch(std::move(batch)) {}

PlisterTool PlisterTool::installed()
{
    return PlisterTool(&PlisterCommands::runPlister, PlisterCommands::hasBatchMode()
                                                         ? BatchRunner(&PlisterCommands::runBatch)
                                                         : BatchRunner());
}
