#pragma once

namespace QVTemplate
{
namespace task
{

// Selects a pool of workers; the general pool is the only one.
enum TaskType : int
{
    TASK_TYPE_GENERAL = 0,
};

} // namespace task
} // namespace QVTemplate
