#include "editing/PlisterTool.h"

#include "editing/PlisterCommands.h"

PlisterTool::PlisterTool(Runner run, BatchRunner batch, bool checksState)
    : m_run(std::move(run)), m_batch(std::move(batch)), m_checksState(checksState)
{
}

PlisterTool PlisterTool::installed()
{
    return PlisterTool(&PlisterCommands::runCommand,
                       PlisterCommands::hasBatchMode() ? BatchRunner(&PlisterCommands::runBatch)
                                                       : BatchRunner(),
                       PlisterCommands::hasFeature(QStringLiteral("if-sha256")));
}
