import { Component, type ErrorInfo, type ReactNode } from 'react';
import { LoadFailureScreen } from './LoadFailureScreen';
import { isModuleLoadError } from './isModuleLoadError';

interface Props {
  /** Names what was loading, e.g. "the invite page"; omitted for anonymous parts. */
  label?: string;
  /** Whether a module-load failure may be dismissed to carry on without the module. */
  allowIgnore?: boolean;
  onIgnore?: () => void;
  children: ReactNode;
}

interface State {
  error: unknown;
  failed: boolean;
}

export class LoadFailureBoundary extends Component<Props, State> {
  state: State = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): State {
    return { error, failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error('[load-failure]', error, info.componentStack);
  }

  private ignore = () => {
    this.setState({ error: null, failed: false });
    this.props.onIgnore?.();
  };

  render() {
    if (!this.state.failed) return this.props.children;
    const canIgnore = this.props.allowIgnore === true && isModuleLoadError(this.state.error);
    return <LoadFailureScreen label={this.props.label} error={this.state.error} onIgnore={canIgnore ? this.ignore : undefined} />;
  }
}
