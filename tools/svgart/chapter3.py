"""Chapter 3, the fairground (red and gold)."""


def pictures():
    return {}
